select * from nexar.nexar_session where name like '*BDE*%' order by n_value
