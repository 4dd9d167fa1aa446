-- The packages of the ERP as routines of the embedded driver (platform/oracle/catalog/DatabaseObjects.h).
-- Session state (current company, date format, user) lives in the driver's per-connection table
-- temp."NEXAR$SESSION"(key, value).

INSERT INTO "NEXAR$ROUTINES" (NAME, KIND, RESULT_TYPE, BODY) VALUES
('NEXAR.SET_NLS_PARAMETERS', 'PROCEDURE', NULL,
 'INSERT OR REPLACE INTO temp."NEXAR$SESSION" (key, value) VALUES (''NLS_DATE_FORMAT'', ''DD/MM/YYYY'')'),

('NEXAR.PKG_NEXAR.SET_EMPRESA', 'PROCEDURE', NULL,
 'INSERT OR REPLACE INTO temp."NEXAR$SESSION" (key, value) VALUES (''EMPRESA'', ?1)'),

('NEXAR.PKG_NEXAR.GET_EMPRESA', 'FUNCTION', 'NUMBER',
 'SELECT nexar_session(''EMPRESA'')'),

('NEXAR.PERMISSAO_EMPRESA', 'FUNCTION', 'NUMBER',
 'SELECT CASE WHEN EXISTS (SELECT 1 FROM "NEXAR.EMPRESA_USUARIO" U
                            WHERE U.CODIGO_EMPRESA = ?1 AND U.USERNAME = nexar_session(''USER''))
             THEN 1 ELSE 0 END'),

-- The wording of the first catalogued error code that occurs in the message (Oracle puts the
-- error itself first, then its stack), else the general wording.
('NEXAR.PKG_ERRO.MENSAGEM_ERRO', 'FUNCTION', 'VARCHAR2',
 'SELECT COALESCE((SELECT M.MENSAGEM FROM "NEXAR.MENSAGEM_ERRO" M
                    WHERE M.CODIGO_ERRO <> ''*'' AND instr(?1, M.CODIGO_ERRO) > 0
                    ORDER BY instr(?1, M.CODIGO_ERRO) LIMIT 1),
                  (SELECT M.MENSAGEM FROM "NEXAR.MENSAGEM_ERRO" M WHERE M.CODIGO_ERRO = ''*''))'),

('NEXAR_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA', 'PROCEDURE', NULL,
 'INSERT INTO "NEXAR_FIS.INCONSISTENCIA_CONTABILIZACAO"
         (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO)
  SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO
    FROM "NEXAR_FIS.INCONSISTENCIA_PENDENTE"'),

('NEXAR_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA', 'PROCEDURE', NULL,
 'DELETE FROM "NEXAR_FIS.INCONSISTENCIA_PENDENTE"'),

-- SIF (4) + slaughter date DDMMYY (6) + sequence (4); companies with a separator print the three
-- parts apart. Codes of another shape ('-', a production table''s own code) pass unchanged.
('NEXAR_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE', 'FUNCTION', 'VARCHAR2',
 'SELECT CASE WHEN ?2 IS NULL OR length(?2) <> 14 THEN ?2
              ELSE coalesce((SELECT substr(?2, 1, 4) || SEPARADOR_RASTREABILIDADE || substr(?2, 5, 6)
                                    || SEPARADOR_RASTREABILIDADE || substr(?2, 11, 4)
                               FROM "NEXAR_PCP.PARAMETROS" WHERE CODIGO_EMPRESA = ?1), ?2) END');
