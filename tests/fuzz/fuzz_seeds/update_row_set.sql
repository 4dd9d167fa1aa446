UPDATE t x SET (a, b) = (SELECT a, b FROM t y WHERE y.a = x.a), c = DEFAULT WHERE a = 1
