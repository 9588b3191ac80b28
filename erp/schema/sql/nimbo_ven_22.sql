-- Step 22: the reason and the kind of the return that an order's item came back by.

/* Written by the registration of a return with the returned quantity and discount (TIPO_DEVOLUCAO
   as the return's: 'D', 'B', 'Q', 'R' or 'O'). */
ALTER TABLE NIMBO_VEN.ITEM_PEDIDO ADD (
  CODIGO_MOTIVO_DEVOLUCAO NUMBER(6),
  TIPO_DEVOLUCAO          VARCHAR2(1)
);
