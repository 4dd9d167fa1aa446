delete nexar.nexar_session where name like '*BDE*%'
