select t.a from t, t u where t.a(+) = 1 and u.b(+) = :n and t.c = u.c
