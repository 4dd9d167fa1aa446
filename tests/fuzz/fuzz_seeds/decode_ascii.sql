SELECT DECODE(a, '01', ASCII(b), 2, ASCII(c), ASCII(a)), DECODE(b, 1, c, NULL) FROM t GROUP BY a + 1 + 2, b, c
