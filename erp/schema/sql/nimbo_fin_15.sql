-- Step 15: the conversions of a receivable title into the title that replaces it or completes it
-- (a substitute or complementary slip's title).

/* What a conversion's items say of a substitute or complementary slip: ORIGEM 'B' marks both items
   of a conversion made for such a slip (the origin title's and the new title's); TIPO_PROCESSO 'S'
   substitute, 'C' complementary; TIPO_VALOR 'VA' the origin's open value, 'VT' its updated value.
   The conversions of the settlement leave them empty. */
ALTER TABLE NIMBO_FIN.ITEM_CONVERSAO_RECEBER ADD (
  ORIGEM        VARCHAR2(1),
  TIPO_PROCESSO VARCHAR2(1),
  TIPO_VALOR    VARCHAR2(2)
);

CREATE INDEX NIMBO_FIN.IX_ITEM_CONV_REC_ORIGEM ON NIMBO_FIN.ITEM_CONVERSAO_RECEBER (SEQUENCIAL_TITULO_ORIGEM);
CREATE INDEX NIMBO_FIN.IX_ITEM_CONV_REC_DESTINO ON NIMBO_FIN.ITEM_CONVERSAO_RECEBER (SEQUENCIAL_TITULO_DESTINO);
