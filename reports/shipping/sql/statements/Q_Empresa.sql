select e.codigo_empresa,
       '(' || to_char(e.codigo_empresa, '09') || ') ' || e.razao_social razao_social,
       e.uf,
       e.cidade || ' - ' || e.uf cidade,
       e.razao_social nome_empresa
  from nexar_fis.empresa e
 where nexar.permissao_empresa(e.codigo_empresa) = 1
 order by 2
