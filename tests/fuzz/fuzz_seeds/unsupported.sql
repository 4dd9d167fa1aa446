SELECT * FROM t a RIGHT OUTER JOIN t b ON a.a = b.a FULL JOIN t c ON c.a = b.a PIVOT (SUM(a) FOR b IN (1)) FOR UPDATE
