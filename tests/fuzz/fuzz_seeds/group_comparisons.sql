SELECT * FROM t WHERE (a, b) IN ((1, 'x'), (2, 'y')) AND (a, b) NOT IN (SELECT a, b FROM t) AND a > ALL (SELECT a FROM t) AND a = ANY (1, 2) AND b < SOME (SELECT b FROM t)
