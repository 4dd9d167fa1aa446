ORDER BY  T.QUEBRA_REL 
        , TO_CHAR(T."COD_PRODUTO" ,'999999') 
        , to_date(T."PRODUCAO_ORIGEM") 
