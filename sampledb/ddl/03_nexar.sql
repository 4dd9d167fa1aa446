-- Schema NEXAR: the session table the host writes its parameters into, the company permissions,
-- the error wordings, and the packages the module calls, kept as routines of the embedded driver.

CREATE TABLE "NEXAR.NEXAR_SESSION" (
    NAME VARCHAR2(64) NOT NULL,
    C_VALUE VARCHAR2(2000),
    N_VALUE NUMBER
);

-- Which companies (plants) each database user may work on.
CREATE TABLE "NEXAR.EMPRESA_USUARIO" (
    USERNAME VARCHAR2(30) NOT NULL,
    CODIGO_EMPRESA NUMBER NOT NULL,
    PRIMARY KEY (USERNAME, CODIGO_EMPRESA)
);

-- User-facing wording of database errors; the row '*' is the wording of every other error.
CREATE TABLE "NEXAR.MENSAGEM_ERRO" (
    CODIGO_ERRO VARCHAR2(12) NOT NULL PRIMARY KEY,
    MENSAGEM VARCHAR2(400) NOT NULL
);

INSERT INTO "NEXAR.MENSAGEM_ERRO" (CODIGO_ERRO, MENSAGEM) VALUES
 ('*', 'Não foi possível concluir a operação. Use "Copiar informações técnicas" e envie o texto ao suporte.'),
 ('ORA-00001', 'Registro já cadastrado. Verifique os dados informados.'),
 ('ORA-00904', 'Consulta inválida: coluna inexistente. Informe o suporte.'),
 ('ORA-00942', 'Tabela ou visão inexistente, ou usuário sem acesso a ela.'),
 ('ORA-01008', 'Consulta incompleta: falta informar um parâmetro.'),
 ('ORA-01017', 'Usuário ou senha inválidos.'),
 ('ORA-01031', 'Usuário sem privilégio para esta operação.'),
 ('ORA-01400', 'Campo obrigatório não informado.'),
 ('ORA-01476', 'Divisão por zero no cálculo.'),
 ('ORA-01722', 'Número inválido.'),
 ('ORA-01830', 'Data inválida: formato diferente de DD/MM/AAAA.'),
 ('ORA-01843', 'Data inválida: mês inexistente.'),
 ('ORA-01847', 'Data inválida: dia inexistente no mês.'),
 ('ORA-01858', 'Data inválida: letras onde se esperava um número.'),
 ('ORA-01861', 'Data inválida: formato diferente de DD/MM/AAAA.'),
 ('ORA-01979', 'Senha do papel de acesso ao sistema inválida. Informe o suporte.'),
 ('ORA-02291', 'Registro relacionado não encontrado.'),
 ('ORA-02292', 'O registro não pode ser excluído: existem registros que dependem dele.'),
 ('ORA-12899', 'Valor maior que o tamanho do campo.');

-- Database roles that a session enables with a password; only the password's hash is kept.
CREATE TABLE "NEXAR$ROLES" (
    ROLE VARCHAR2(30) NOT NULL PRIMARY KEY,
    PASSWORD_HASH VARCHAR2(128) NOT NULL
);

-- Package routines: SQLite statements whose arguments are ?1, ?2, ...
CREATE TABLE "NEXAR$ROUTINES" (
    NAME VARCHAR2(128) NOT NULL PRIMARY KEY,
    KIND VARCHAR2(10) NOT NULL,
    RESULT_TYPE VARCHAR2(10),
    BODY VARCHAR2(4000) NOT NULL
);
