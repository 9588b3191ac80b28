-- Step 11: an employee's rights over sales orders: VISUALIZAR_PEDIDOS 1 sees the orders and regions
-- of every user, ALTERAR_PEDIDOS 1 may change orders entered by others.

ALTER TABLE NIMBO_RH.FUNCIONARIO ADD (
  VISUALIZAR_PEDIDOS NUMBER(1) DEFAULT 0,
  ALTERAR_PEDIDOS    NUMBER(1) DEFAULT 0
);
