select q'[it's :x]', Q'{a]'b}', q'<c>', q'(d)', q'!e'!' from t where a = :d and b = :n
