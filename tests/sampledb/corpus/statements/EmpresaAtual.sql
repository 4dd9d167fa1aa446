select NEXAR.PKG_NEXAR.Get_Empresa EMPRESA from dual
