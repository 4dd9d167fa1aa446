select to_char(to_date('01/01/2024','dd/mm/yyyy')+1e15,'MON'), lpad('x', 1000000000), 1e999 from t
