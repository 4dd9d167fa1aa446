select RAZAO_SOCIAL NOME from NEXAR_FIS.EMPRESA WHERE Codigo_Empresa=:empresa
