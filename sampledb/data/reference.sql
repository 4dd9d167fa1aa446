-- Master data every database gets, whatever its scale: plants, users, regions, teams, lines,
-- the first products, customers, agents and drivers. DAYS('yyyy-mm-dd hh:mm') is the generator's
-- date function (days since 1899-12-30). Logos are added by the generator.

-- Plant 1 filters orders by region, plant 2 by team (null mode), plant 3 has no parameters row.
INSERT INTO "NEXAR_FIS.EMPRESA" (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ, CIDADE, UF, SIF) VALUES
 (1, 'Frigorífico Boi Nobre Ltda', 'BOI NOBRE', '12.345.678/0001-90', 'Barretos', 'SP', 1234),
 (2, 'Frigorífico Vale do Taquari Ltda', 'VALE DO TAQUARI', '23.456.789/0001-01', 'Lajeado', 'RS', 567),
 (3, 'Distribuidora de Carnes do Cerrado Ltda', 'CARNES DO CERRADO', '34.567.890/0001-12', 'Goiânia', 'GO', NULL);

INSERT INTO "NEXAR_VEN.PARAMETROS" (CODIGO_EMPRESA, FILTRO_DIGITACAO_PEDIDO, EXIBE_PROD_EXPEDICAO) VALUES
 (1, 'R', 0),
 (2, NULL, 1);

INSERT INTO "NEXAR_PCP.PARAMETROS" (CODIGO_EMPRESA, SEPARADOR_RASTREABILIDADE) VALUES
 (1, '.'),
 (2, NULL);

-- VENDAS sees only its regions, GERENTE every region, CONVIDADO has no employee row.
INSERT INTO "NEXAR_RH.FUNCIONARIO" (CODIGO_FUNCIONARIO, NOME, CPF, FUNCAO, USERNAME, VISUALIZAR_REGIOES) VALUES
 (10, 'Mariana Souza Figueiredo', '111.222.333-44', 'VENDEDORA INTERNA', 'VENDAS', 0),
 (11, 'Ricardo Almeida Prado', '222.333.444-55', 'GERENTE COMERCIAL', 'GERENTE', 1),
 (20, 'José Carlos da Silva', '333.444.555-66', 'MOTORISTA', NULL, 0),
 (21, 'Antônio Pereira Lima', '444.555.666-77', 'MOTORISTA', NULL, 0);

INSERT INTO "NEXAR.EMPRESA_USUARIO" (USERNAME, CODIGO_EMPRESA) VALUES
 ('VENDAS', 1), ('VENDAS', 2),
 ('GERENTE', 1), ('GERENTE', 2), ('GERENTE', 3),
 ('CONVIDADO', 1);

INSERT INTO "NEXAR_FIN.REGIAO_VENDA" (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES
 (1, 'São Paulo - Capital'),
 (2, 'Sul'),
 (3, 'Centro-Oeste');

INSERT INTO "NEXAR_FIN.REGIAO_USUARIO" (SEQUENCIAL_REGIAO_VENDA, USUARIO) VALUES
 (1, 'VENDAS'),
 (3, 'CONVIDADO');

INSERT INTO "NEXAR_VEN.EQUIPE_VENDA" (ID_EQUIPE_VENDA, DESCRICAO) VALUES
 (1, 'Equipe Varejo'),
 (2, 'Equipe Atacado');

INSERT INTO "NEXAR_VEN.EQUIPE_VENDA_USUARIO" (ID_EQUIPE_VENDA, USERNAME) VALUES
 (1, 'VENDAS'),
 (1, 'GERENTE'), (2, 'GERENTE');

-- Line 3 sorts before line 12 by description.
INSERT INTO "NEXAR_VEN.LINHA" (SEQUENCIAL_LINHA, CODIGO_LINHA, DESCRICAO, SIGLA) VALUES
 (1, 3, 'Bovinos Congelados', 'BC'),
 (2, 12, 'Cortes Resfriados', 'CR'),
 (3, 7, 'Suínos', 'SU');

INSERT INTO "NEXAR_VEN.PRODUTO" (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SEQUENCIAL_LINHA, UNIDADE, TIPO_PECA, TIPO_CLASSIFICACAO, DIAS_VALIDADE) VALUES
 (1, 1001, 'Picanha Bovina Resfriada', 2, 'KG', NULL, 'CRT', 30),
 (2, 1002, 'Alcatra Bovina Resfriada', 2, 'KG', NULL, 'CRT', 30),
 (3, 205, 'Traseiro Bovino Casado', 1, 'KG', 4, 'CCO', 30),
 (4, 3001, 'Lombo Suíno Congelado', 3, 'KG', NULL, 'CRT', 90),
 (5, 1003, 'Contrafilé Bovino Resfriado', 2, 'KG', NULL, 'CRT', 30);

INSERT INTO "NEXAR_FIN.CLIENTE" (CODIGO_CLIENTE, RAZAO_SOCIAL, CNPJ, CIDADE, UF) VALUES
 (501, 'Supermercado Boa Compra Ltda', '45.678.901/0001-23', 'São Paulo', 'SP'),
 (502, 'Churrascaria Gaúcha Ltda', '56.789.012/0001-34', 'Porto Alegre', 'RS'),
 (503, 'Açougue D''Ávila ME', '67.890.123/0001-45', 'Goiânia', 'GO');

INSERT INTO "NEXAR_FIN.REPRESENTANTE" (CODIGO_REPRESENTANTE, RAZAO_SOCIAL, UF) VALUES
 (31, 'Representações Paulista Ltda', 'SP'),
 (32, 'Sul Carnes Representações', 'RS');

INSERT INTO "NEXAR_PCP.PRATELEIRA" (ID_PRATELEIRA, CODIGO_EMPRESA, CORREDOR, NUMERO_PRATELEIRA) VALUES
 (1, 1, 'A', 3),
 (2, 1, 'B', 1);

INSERT INTO "NEXAR_PCP.ITEM_PRATELEIRA" (ID_ITEM_PRATELEIRA, ID_PRATELEIRA, NIVEL, POSICAO) VALUES
 (1, 1, 2, 5),
 (2, 2, 1, 1);

INSERT INTO "NEXAR_PCP.TABELA_PCP" (ID_TABELA_PCP, CODIGO_EMPRESA, DESCRICAO, DATA) VALUES
 (1, 1, 'OP 0001 - Desossa traseiro', DAYS('2024-03-12')),
 (2, 2, 'OP 0045 - Cortes especiais', DAYS('2024-03-13'));

INSERT INTO "NEXAR_PEC.LOTE_ABATE" (ID_LOTE_ABATE, NUMERO_LOTE, CODIGO_EMPRESA, ORIGEM, QUANTIDADE_ANIMAIS, RASTREADO) VALUES
 (1, 240312, 1, 'Fazenda Santa Rita - Barretos/SP', 120, 0),
 (2, 240311, 1, 'Fazenda Boa Esperança - Olímpia/SP', 85, 1),
 (3, 240313, 2, 'Agropecuária São João - Lajeado/RS', 60, 0);

INSERT INTO "NEXAR_PEC.REGISTRO_ABATE" (ID_REGISTRO_ABATE, ID_LOTE_ABATE, DATA_ABATE, SEQUENCIA, PESO_CARCACA) VALUES
 (1, 2, DAYS('2024-03-11 07:40'), 17, 268.5);
