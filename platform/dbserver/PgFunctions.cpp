// The server's functions and objects that PostgreSQL lacks, as SQL of the schema `ora`, which every
// session reads after its own schema and before PostgreSQL's catalogue (so that TO_DATE, TRUNC and
// SUBSTR mean what they mean on the server). The functions that the rewrite calls (ORA_...) keep
// the embedded engine's names. Made once per database, under an advisory lock.

#include "platform/dbserver/PgDialect.h"

namespace dbserver {

namespace {

// Statements separated by lines holding only "--;".
constexpr const char* kScript = R"sql(
CREATE SCHEMA IF NOT EXISTS ora
--;
CREATE OR REPLACE VIEW ora.dual AS SELECT 'X'::varchar(1) AS dummy
--;
-- UPDATE DUAL SET DUMMY = DUMMY, the ERP's statement that writes nothing, updates its one row
CREATE OR REPLACE FUNCTION ora.ora_dual_unchanged() RETURNS trigger LANGUAGE plpgsql AS
'BEGIN RETURN NEW; END'
--;
CREATE OR REPLACE TRIGGER ora_dual_unchanged INSTEAD OF UPDATE ON ora.dual FOR EACH ROW
EXECUTE FUNCTION ora.ora_dual_unchanged()
--;
CREATE TABLE IF NOT EXISTS ora.users (username varchar(128) PRIMARY KEY, user_id numeric NOT NULL UNIQUE,
  created timestamp(0))
--;
CREATE OR REPLACE VIEW ora.all_users AS SELECT username, user_id, created FROM ora.users
--;
CREATE OR REPLACE VIEW ora.all_tab_columns AS
SELECT upper(c.table_schema)::varchar(128) AS owner, upper(c.table_name)::varchar(128) AS table_name,
  upper(c.column_name)::varchar(128) AS column_name,
  (CASE WHEN c.domain_schema = 'ora' AND c.domain_name LIKE 'ora\_char\_%' THEN 'CHAR'
    ELSE CASE c.data_type WHEN 'numeric' THEN 'NUMBER' WHEN 'character varying' THEN 'VARCHAR2'
    WHEN 'character' THEN 'CHAR' WHEN 'timestamp without time zone' THEN 'DATE' WHEN 'bytea' THEN 'BLOB'
    WHEN 'text' THEN 'CLOB' ELSE upper(c.data_type) END END)::varchar(128) AS data_type,
  c.ordinal_position::numeric AS column_id, c.character_maximum_length::numeric AS data_length, c.numeric_precision::numeric AS data_precision,
  c.numeric_scale::numeric AS data_scale,
  (CASE c.is_nullable WHEN 'YES' THEN 'Y' ELSE 'N' END)::varchar(1) AS nullable
FROM information_schema.columns c WHERE c.table_schema NOT IN ('ora', 'pg_catalog', 'information_schema')
--;
CREATE OR REPLACE FUNCTION ora.ora_as_number(v numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS 'SELECT v'
--;
CREATE OR REPLACE FUNCTION ora.ora_as_number_checked(v text) RETURNS numeric LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF v IS NULL OR v = '' THEN RETURN NULL; END IF;
  -- the session's decimal character is the comma: a point is no number, as on the server
  IF v !~ '^\s*[+-]?(\d+,?\d*|,\d+)([eE][+-]?\d+)?\s*$' THEN
    RAISE EXCEPTION 'ORA-01722: invalid number';
  END IF;
  IF abs(replace(v, ',', '.')::numeric) >= 1e126 THEN RAISE EXCEPTION 'ORA-01426: numeric overflow'; END IF;
  RETURN replace(v, ',', '.')::numeric;
EXCEPTION WHEN numeric_value_out_of_range THEN
  RAISE EXCEPTION 'ORA-01426: numeric overflow';
END$$
--;
-- A plain decimal, as binds of numbers come, is read in place (the function is inlined into the
-- statement, without a call and its exception block); every other text by the checked reading above.
CREATE OR REPLACE FUNCTION ora.ora_as_number(v text) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
SELECT CASE WHEN v IS NULL OR v = '' THEN NULL
  WHEN v ~ '^[+-]?\d{1,38}(,\d{1,38})?$' THEN replace(v, ',', '.')::numeric
  ELSE ora.ora_as_number_checked(v) END$$
--;
CREATE OR REPLACE FUNCTION ora.to_number(v text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT ora.ora_as_number(v)'
--;
CREATE OR REPLACE FUNCTION ora.to_number(v numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS 'SELECT v'
--;
CREATE OR REPLACE FUNCTION ora.ora_as_date(v timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS 'SELECT v'
--;
CREATE OR REPLACE FUNCTION ora.ora_as_date(v text) RETURNS timestamp LANGUAGE sql STABLE AS
$$SELECT CASE WHEN v IS NULL OR v = '' THEN NULL WHEN v ~ '^\d{4}-' THEN v::timestamp
  ELSE to_timestamp(v, 'DD/MM/YYYY HH24:MI:SS')::timestamp END$$
--;
CREATE OR REPLACE FUNCTION ora.ora_user() RETURNS text LANGUAGE sql STABLE AS
$$SELECT current_setting('fv.user', true)$$
--;
CREATE OR REPLACE FUNCTION ora.ora_uid() RETURNS numeric LANGUAGE sql STABLE AS
$$SELECT nullif(current_setting('fv.uid', true), '')::numeric$$
--;
CREATE OR REPLACE FUNCTION ora.ora_sysdate() RETURNS timestamp LANGUAGE sql STABLE AS
$$SELECT coalesce(nullif(current_setting('fv.clock', true), '')::timestamp, localtimestamp(0))$$
--;
CREATE OR REPLACE FUNCTION ora.ora_sequence(name text) RETURNS regclass LANGUAGE sql STABLE AS
$$SELECT to_regclass(string_agg(quote_ident(lower(p)), '.' ORDER BY o))
  FROM unnest(string_to_array(name, '.')) WITH ORDINALITY AS u(p, o)$$
--;
CREATE OR REPLACE FUNCTION ora.ora_nextval(name text) RETURNS numeric LANGUAGE plpgsql VOLATILE AS $$
DECLARE r regclass := ora.ora_sequence(name);
BEGIN
  IF r IS NULL THEN RAISE EXCEPTION 'ORA-02289: sequence does not exist (%)', upper(name); END IF;
  RETURN nextval(r);
END$$
--;
CREATE OR REPLACE FUNCTION ora.ora_currval(name text) RETURNS numeric LANGUAGE plpgsql VOLATILE AS $$
DECLARE r regclass := ora.ora_sequence(name);
BEGIN
  IF r IS NULL THEN RAISE EXCEPTION 'ORA-02289: sequence does not exist (%)', upper(name); END IF;
  RETURN currval(r);
EXCEPTION WHEN object_not_in_prerequisite_state THEN
  RAISE EXCEPTION 'ORA-08002: sequence %.CURRVAL is not yet defined in this session', upper(name);
END$$
--;
CREATE OR REPLACE FUNCTION ora.ora_add(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT a + b'
--;
-- the server's dates run from 1 January 4712 BC to 31 December 9999; beyond PostgreSQL's own range
-- the engine reads its range error as the server's
CREATE OR REPLACE FUNCTION ora.ora_date_error(v timestamp) RETURNS timestamp LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  RAISE EXCEPTION 'ORA-01841: (full) year must be between -4713 and +9999, and not be 0';
END$$
--;
CREATE OR REPLACE FUNCTION ora.ora_date(v timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$SELECT CASE WHEN v >= '10000-01-01' OR v < '4712-01-01 BC' THEN ora.ora_date_error(v) ELSE v END$$
--;
CREATE OR REPLACE FUNCTION ora.ora_add(a timestamp, b numeric) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$SELECT ora.ora_date(a + b * interval '1 day')$$
--;
CREATE OR REPLACE FUNCTION ora.ora_add(a numeric, b timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$SELECT ora.ora_date(b + a * interval '1 day')$$
--;
CREATE OR REPLACE FUNCTION ora.ora_add(a timestamp, b timestamp) RETURNS timestamp LANGUAGE plpgsql IMMUTABLE AS
$$BEGIN RAISE EXCEPTION 'ORA-00975: date + date not allowed'; END$$
--;
CREATE OR REPLACE FUNCTION ora.ora_add(a text, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT ora.ora_as_number(a) + b'
--;
CREATE OR REPLACE FUNCTION ora.ora_add(a numeric, b text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT a + ora.ora_as_number(b)'
--;
CREATE OR REPLACE FUNCTION ora.ora_add(a text, b text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT ora.ora_as_number(a) + ora.ora_as_number(b)'
--;
CREATE OR REPLACE FUNCTION ora.ora_sub(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT a - b'
--;
CREATE OR REPLACE FUNCTION ora.ora_sub(a timestamp, b numeric) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$SELECT ora.ora_date(a - b * interval '1 day')$$
--;
CREATE OR REPLACE FUNCTION ora.ora_sub(a timestamp, b timestamp) RETURNS numeric LANGUAGE sql IMMUTABLE AS
$$SELECT extract(epoch FROM a - b) / 86400$$
--;
CREATE OR REPLACE FUNCTION ora.ora_sub(a text, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT ora.ora_as_number(a) - b'
--;
CREATE OR REPLACE FUNCTION ora.ora_sub(a numeric, b text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT a - ora.ora_as_number(b)'
--;
CREATE OR REPLACE FUNCTION ora.ora_sub(a text, b text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT ora.ora_as_number(a) - ora.ora_as_number(b)'
--;
CREATE OR REPLACE FUNCTION ora.ora_mul(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT a * b'
--;
CREATE OR REPLACE FUNCTION ora.ora_mul(a text, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT ora.ora_as_number(a) * b'
--;
CREATE OR REPLACE FUNCTION ora.ora_mul(a numeric, b text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT a * ora.ora_as_number(b)'
--;
CREATE OR REPLACE FUNCTION ora.ora_mul(a text, b text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT ora.ora_as_number(a) * ora.ora_as_number(b)'
--;
CREATE OR REPLACE FUNCTION ora.ora_div(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT round(a / b, 15)'
--;
CREATE OR REPLACE FUNCTION ora.ora_div(a text, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT round(ora.ora_as_number(a) / b, 15)'
--;
CREATE OR REPLACE FUNCTION ora.ora_div(a numeric, b text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT round(a / ora.ora_as_number(b), 15)'
--;
CREATE OR REPLACE FUNCTION ora.ora_div(a text, b text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT round(ora.ora_as_number(a) / ora.ora_as_number(b), 15)'
--;
CREATE OR REPLACE FUNCTION ora.ora_fit(v numeric, p numeric, s numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT round(v, s::integer)'
--;
CREATE OR REPLACE FUNCTION ora.ora_fit(v text, p numeric, s numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT round(ora.ora_as_number(v), s::integer)'
--;
CREATE OR REPLACE FUNCTION ora.ora_char_pad(v text, n numeric) RETURNS text LANGUAGE sql IMMUTABLE AS
'SELECT CASE WHEN length(v) >= n THEN v ELSE rpad(v, n::integer) END'
--;
CREATE OR REPLACE FUNCTION ora.ora_single_step(s anyarray, v anyelement) RETURNS anyarray LANGUAGE plpgsql
IMMUTABLE AS $$
BEGIN
  IF cardinality(s) >= 1 THEN
    RAISE EXCEPTION 'ORA-01427: single-row subquery returns more than one row';
  END IF;
  RETURN array_append(s, v);
END$$
--;
CREATE OR REPLACE FUNCTION ora.ora_single_final(s anyarray, v anyelement) RETURNS anyelement LANGUAGE sql
IMMUTABLE AS 'SELECT s[1]'
--;
DROP AGGREGATE IF EXISTS ora.ora_single(anyelement)
--;
CREATE AGGREGATE ora.ora_single(anyelement) (SFUNC = ora.ora_single_step, STYPE = anyarray, INITCOND = '{}',
  FINALFUNC = ora.ora_single_final, FINALFUNC_EXTRA)
--;
CREATE OR REPLACE FUNCTION ora.nvl(a anycompatible, b anycompatible) RETURNS anycompatible LANGUAGE sql
IMMUTABLE AS 'SELECT coalesce(a, b)'
--;
-- NVL of a date reads a text as a date, by the session's format
CREATE OR REPLACE FUNCTION ora.nvl(a timestamp, b text) RETURNS timestamp LANGUAGE sql STABLE AS
'SELECT coalesce(a, ora.ora_as_date(b))'
--;
CREATE OR REPLACE FUNCTION ora.nvl2(a anyelement, b anycompatible, c anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE AS 'SELECT CASE WHEN a IS NULL THEN c ELSE b END'
--;
-- whether a text reads by a format of PostgreSQL's without a field out of range
CREATE OR REPLACE FUNCTION ora.ora_reads(v text, f text) RETURNS boolean LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM to_timestamp(v, f);
  RETURN true;
EXCEPTION WHEN datetime_field_overflow THEN
  RETURN false;
END$$
--;
CREATE OR REPLACE FUNCTION ora.to_date(v text, f text) RETURNS timestamp LANGUAGE plpgsql STABLE AS $$
DECLARE d timestamp; g text; nd text; nm text; y integer; now integer; rr boolean; yy boolean;
BEGIN
  IF v IS NULL OR v = '' THEN RETURN NULL; END IF;
  IF v ~ '-\d' AND f !~ '-' THEN
    RAISE EXCEPTION 'ORA-01841: (full) year must be between -4713 and +9999, and not be 0';
  END IF;
  -- RR and RRRR read a year of two digits into the century nearest the clock's year, YY into the
  -- clock's century
  rr := f ~ '[Rr]{2}';
  yy := f ~ '(?<![Yy])[Yy]{2}(?![Yy])';
  g := regexp_replace(regexp_replace(f, '[Rr]{4}|[Rr]{2}', 'YYYY', 'g'), '(?<![Yy])[Yy]{2}(?![Yy])', 'YYYY',
    'g');
  -- a day 0 that PostgreSQL reads as the first
  IF upper(g) ~ '^DD(?!D)' AND v ~ '^0+(\D|$)' THEN
    RAISE EXCEPTION 'ORA-01847: day of month must be between 1 and last day of month';
  END IF;
  BEGIN
    d := to_timestamp(v, g)::timestamp;
  EXCEPTION WHEN datetime_field_overflow THEN
    -- the field out of range, named as the server names it: read again without the day (a quoted
    -- text skips as many characters), then without the month, and the day alone in January
    nd := regexp_replace(f, '(?<![Dd])[Dd]{2}(?![DdYy])', '"00"');
    nm := regexp_replace(f, '(?<![Mm])[Mm]{2}(?![IiOo])', '"00"');
    IF NOT ora.ora_reads(v, nd) THEN
      IF ora.ora_reads(v, regexp_replace(nd, '(?<![Mm])[Mm]{2}(?![IiOo])', '"00"')) THEN
        RAISE EXCEPTION 'ORA-01843: not a valid month';
      END IF;
      RAISE EXCEPTION 'ORA-01841: (full) year must be between -4713 and +9999, and not be 0';
    END IF;
    IF ora.ora_reads(v, regexp_replace(regexp_replace(nm, '[Yy]{4}|[Rr]{4}', '"0000"', 'g'), '[Yy]{2}|[Rr]{2}',
        '"00"', 'g')) THEN
      RAISE EXCEPTION 'ORA-01839: date not valid for month specified';
    END IF;
    RAISE EXCEPTION 'ORA-01847: day of month must be between 1 and last day of month';
  END;
  y := extract(year FROM d);
  IF y = -1 THEN y := 0; END IF; -- PostgreSQL's year 0 is 1 BC
  IF (rr OR yy) AND y BETWEEN 0 AND 99 THEN
    now := extract(year FROM ora.ora_sysdate());
    IF rr THEN
      IF y < 50 THEN
        y := y + CASE WHEN now % 100 < 50 THEN now / 100 * 100 ELSE now / 100 * 100 + 100 END;
      ELSE
        y := y + CASE WHEN now % 100 < 50 THEN now / 100 * 100 - 100 ELSE now / 100 * 100 END;
      END IF;
    ELSE
      y := y + now / 100 * 100;
    END IF;
    d := make_timestamp(y, extract(month FROM d)::integer, extract(day FROM d)::integer,
      extract(hour FROM d)::integer, extract(minute FROM d)::integer, extract(second FROM d));
  END IF;
  IF extract(year FROM d) > 9999 OR extract(year FROM d) < 1 THEN
    RAISE EXCEPTION 'ORA-01841: (full) year must be between -4713 and +9999, and not be 0';
  END IF;
  RETURN d;
EXCEPTION WHEN datetime_field_overflow OR interval_field_overflow THEN
  RAISE EXCEPTION 'ORA-01841: (full) year must be between -4713 and +9999, and not be 0';
END$$
--;
CREATE OR REPLACE FUNCTION ora.to_date(v text) RETURNS timestamp LANGUAGE sql STABLE AS
'SELECT ora.ora_as_date(v)'
--;
CREATE OR REPLACE FUNCTION ora.to_char(v timestamp) RETURNS text LANGUAGE sql STABLE AS
$$SELECT to_char(v, 'DD/MM/YYYY')$$
--;
-- The names of months and days in the session's date language (or the one given), in the server's
-- widths and letter case; RR and RRRR as YY and YYYY. Other formats are PostgreSQL's.
CREATE OR REPLACE FUNCTION ora.ora_to_char_named(v timestamp, f text, lang text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  l text := regexp_replace(upper(btrim(regexp_replace(coalesce(lang, 'PORTUGUESE'), '[''"]', '', 'g'))),
    '\s+', ' ', 'g');
  months text[]; mabbr text[]; days text[]; dabbr text[];
  mwidth integer; dwidth integer;
  pg text := ''; i integer := 1; n integer := length(f); fill boolean := true;
  w text; name text; width integer; len integer; j integer; first text; second text;
BEGIN
  IF v IS NULL OR f IS NULL THEN RETURN NULL; END IF;
  IF l IN ('PORTUGUESE', 'BRAZILIAN PORTUGUESE', 'PTB', 'PT') THEN
    months := ARRAY['Janeiro', 'Fevereiro', 'Março', 'Abril', 'Maio', 'Junho', 'Julho', 'Agosto', 'Setembro',
      'Outubro', 'Novembro', 'Dezembro'];
    mabbr := ARRAY['Jan', 'Fev', 'Mar', 'Abr', 'Mai', 'Jun', 'Jul', 'Ago', 'Set', 'Out', 'Nov', 'Dez'];
    days := ARRAY['Domingo', 'Segunda-Feira', 'Terça-Feira', 'Quarta-Feira', 'Quinta-Feira', 'Sexta-Feira',
      'Sábado'];
    dabbr := ARRAY['Dom', 'Seg', 'Ter', 'Qua', 'Qui', 'Sex', 'Sáb'];
  ELSIF l IN ('ENGLISH', 'AMERICAN', 'US', 'GB') THEN
    months := ARRAY['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August', 'September',
      'October', 'November', 'December'];
    mabbr := ARRAY['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];
    days := ARRAY['Sunday', 'Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday'];
    dabbr := ARRAY['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'];
  ELSIF l IN ('SPANISH', 'LATIN AMERICAN SPANISH', 'MEXICAN SPANISH', 'E', 'ESA', 'ESM') THEN
    months := ARRAY['Enero', 'Febrero', 'Marzo', 'Abril', 'Mayo', 'Junio', 'Julio', 'Agosto', 'Septiembre',
      'Octubre', 'Noviembre', 'Diciembre'];
    mabbr := ARRAY['Ene', 'Feb', 'Mar', 'Abr', 'May', 'Jun', 'Jul', 'Ago', 'Sep', 'Oct', 'Nov', 'Dic'];
    days := ARRAY['Domingo', 'Lunes', 'Martes', 'Miércoles', 'Jueves', 'Viernes', 'Sábado'];
    dabbr := ARRAY['Dom', 'Lun', 'Mar', 'Mié', 'Jue', 'Vie', 'Sáb'];
  ELSE
    RAISE EXCEPTION 'ORA-12702: invalid NLS parameter string used in SQL function';
  END IF;
  SELECT max(length(x)) INTO mwidth FROM unnest(months) x;
  SELECT max(length(x)) INTO dwidth FROM unnest(days) x;
  WHILE i <= n LOOP
    IF substr(f, i, 1) = '"' THEN
      j := strpos(substr(f, i + 1), '"');
      IF j = 0 THEN j := n - i; END IF;
      pg := pg || substr(f, i, j + 1);
      i := i + j + 1;
      CONTINUE;
    END IF;
    w := upper(substr(f, i, 5));
    name := NULL;
    -- elements that begin as a name does are read whole: DD, DDD (not DY), MM, a run of Y
    len := CASE WHEN left(w, 3) = 'DDD' THEN 3 WHEN left(w, 2) IN ('DD', 'MM') THEN 2
      ELSE length(substring(upper(substr(f, i)) FROM '^Y+')) END;
    IF len > 0 THEN
      pg := pg || substr(f, i, len); i := i + len; CONTINUE;
    END IF;
    IF w = 'MONTH' THEN
      name := months[extract(month FROM v)::integer]; len := 5; width := CASE WHEN fill THEN mwidth ELSE 0 END;
    ELSIF left(w, 3) = 'MON' THEN
      name := mabbr[extract(month FROM v)::integer]; len := 3; width := 0;
    ELSIF left(w, 3) = 'DAY' THEN
      name := days[extract(dow FROM v)::integer + 1]; len := 3; width := CASE WHEN fill THEN dwidth ELSE 0 END;
    ELSIF left(w, 2) = 'DY' THEN
      name := dabbr[extract(dow FROM v)::integer + 1]; len := 2; width := 0;
    ELSIF left(w, 4) = 'RRRR' THEN
      pg := pg || 'YYYY'; i := i + 4; CONTINUE;
    ELSIF left(w, 2) = 'RR' THEN
      pg := pg || 'YY'; i := i + 2; CONTINUE;
    ELSIF left(w, 2) = 'FM' THEN
      fill := NOT fill; pg := pg || substr(f, i, 2); i := i + 2; CONTINUE;
    END IF;
    IF name IS NULL THEN
      pg := pg || substr(f, i, 1);
      i := i + 1;
      CONTINUE;
    END IF;
    -- the case of a name follows its element's first two letters: MONTH, Month, month
    first := substr(f, i, 1); second := substr(f, i + 1, 1);
    IF first <> upper(first) THEN
      name := lower(name);
    ELSIF second = upper(second) THEN
      name := upper(name);
    END IF;
    pg := pg || '"' || rpad(name, greatest(width, length(name))) || '"';
    i := i + len;
  END LOOP;
  RETURN pg_catalog.to_char(v, pg);
END$$
--;
CREATE OR REPLACE FUNCTION ora.to_char(v timestamp, f text) RETURNS text LANGUAGE sql STABLE AS
$$SELECT CASE WHEN f ~* 'MON|DAY|DY|RR'
  THEN ora.ora_to_char_named(v, f, nullif(current_setting('fv.date_language', true), ''))
  ELSE pg_catalog.to_char(v, f) END$$
--;
-- TO_CHAR(date, format, 'NLS_DATE_LANGUAGE = name')
CREATE OR REPLACE FUNCTION ora.to_char(v timestamp, f text, nls text) RETURNS text LANGUAGE plpgsql STABLE AS $$
DECLARE p text := btrim(coalesce(nls, ''));
BEGIN
  IF p = '' THEN RETURN ora.to_char(v, f); END IF;
  IF upper(p) !~ '^NLS_DATE_LANGUAGE\s*=' THEN
    RAISE EXCEPTION 'ORA-12702: invalid NLS parameter string used in SQL function';
  END IF;
  RETURN ora.ora_to_char_named(v, f, regexp_replace(p, '^[^=]*=', ''));
END$$
--;
CREATE OR REPLACE FUNCTION ora.to_char(v numeric) RETURNS text LANGUAGE sql IMMUTABLE AS
$$SELECT replace(trim_scale(v)::text, '.', ',')$$
--;
CREATE OR REPLACE FUNCTION ora.to_char(v text) RETURNS text LANGUAGE sql IMMUTABLE AS 'SELECT v'
--;
CREATE OR REPLACE FUNCTION ora.trunc(v timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$SELECT date_trunc('day', v)$$
--;
CREATE OR REPLACE FUNCTION ora.trunc(v timestamp, f text) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$SELECT date_trunc(CASE upper(f) WHEN 'MM' THEN 'month' WHEN 'MON' THEN 'month' WHEN 'MONTH' THEN 'month'
  WHEN 'YYYY' THEN 'year' WHEN 'YEAR' THEN 'year' WHEN 'Q' THEN 'quarter' WHEN 'HH' THEN 'hour'
  WHEN 'HH24' THEN 'hour' WHEN 'MI' THEN 'minute' ELSE 'day' END, v)$$
--;
CREATE OR REPLACE FUNCTION ora.add_months(v timestamp, n numeric) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$SELECT CASE WHEN date_trunc('day', v) = date_trunc('month', v) + interval '1 month' - interval '1 day'
  THEN date_trunc('month', v + n::integer * interval '1 month') + interval '1 month' - interval '1 day'
    + (v - date_trunc('day', v))
  ELSE v + n::integer * interval '1 month' END$$
--;
CREATE OR REPLACE FUNCTION ora.last_day(v timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$SELECT date_trunc('month', v) + interval '1 month' - interval '1 day' + (v - date_trunc('day', v))$$
--;
CREATE OR REPLACE FUNCTION ora.substr(s text, p numeric, n numeric) RETURNS text LANGUAGE sql IMMUTABLE AS
$$SELECT nullif(CASE WHEN n < 1 THEN NULL
  WHEN p < 0 THEN CASE WHEN -p > length(s) THEN NULL ELSE substring(s FROM length(s) + p::integer + 1 FOR n::integer) END
  ELSE substring(s FROM greatest(p::integer, 1) FOR n::integer) END, '')$$
--;
CREATE OR REPLACE FUNCTION ora.substr(s text, p numeric) RETURNS text LANGUAGE sql IMMUTABLE AS
'SELECT ora.substr(s, p, length(s))'
--;
CREATE OR REPLACE FUNCTION ora.substr(s text, p integer, n integer) RETURNS text LANGUAGE sql IMMUTABLE AS
'SELECT ora.substr(s, p::numeric, n::numeric)'
--;
CREATE OR REPLACE FUNCTION ora.substr(s text, p integer) RETURNS text LANGUAGE sql IMMUTABLE AS
'SELECT ora.substr(s, p::numeric, length(s))'
--;
CREATE OR REPLACE FUNCTION ora.instr(s text, t text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT strpos(s, t)'
--;
CREATE OR REPLACE FUNCTION ora.instr(s text, t text, p numeric, n numeric DEFAULT 1) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE at integer := p::integer - 1; found integer;
BEGIN
  IF s IS NULL OR t IS NULL OR p IS NULL OR n IS NULL THEN RETURN NULL; END IF;
  IF p < 1 OR n < 1 THEN RAISE EXCEPTION 'ORA-06502: PL/SQL: numeric or value error (INSTR from the end)'; END IF;
  FOR k IN 1..n::integer LOOP
    found := strpos(substr(s, at + 1), t);
    IF found = 0 THEN RETURN 0; END IF;
    at := at + found;
  END LOOP;
  RETURN at;
END$$
--;
CREATE OR REPLACE FUNCTION ora.ora_trim(side text, c text, v text) RETURNS text LANGUAGE sql IMMUTABLE AS
$$SELECT nullif(CASE side WHEN 'LEADING' THEN ltrim(v, c) WHEN 'TRAILING' THEN rtrim(v, c) ELSE btrim(v, c) END,
  '')$$
--;
CREATE OR REPLACE FUNCTION ora.ora_trim(side text, v text) RETURNS text LANGUAGE sql IMMUTABLE AS
$$SELECT ora.ora_trim(side, ' ', v)$$
--;
CREATE OR REPLACE FUNCTION ora.lpad(v numeric, n numeric, p text DEFAULT ' ') RETURNS text LANGUAGE sql
IMMUTABLE AS $$SELECT nullif(lpad(ora.to_char(v), n::integer, p), '')$$
--;
CREATE OR REPLACE FUNCTION ora.rpad(v numeric, n numeric, p text DEFAULT ' ') RETURNS text LANGUAGE sql
IMMUTABLE AS $$SELECT nullif(rpad(ora.to_char(v), n::integer, p), '')$$
--;
CREATE OR REPLACE FUNCTION ora.mod(a text, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT mod(ora.ora_as_number(a), b)'
--;
-- a number LIKE a pattern is the number as the server writes it as text
CREATE OR REPLACE FUNCTION ora.ora_like(v numeric, p text) RETURNS boolean LANGUAGE sql IMMUTABLE AS
'SELECT ora.to_char(v) LIKE p'
--;
CREATE OR REPLACE FUNCTION ora.ora_not_like(v numeric, p text) RETURNS boolean LANGUAGE sql IMMUTABLE AS
'SELECT ora.to_char(v) NOT LIKE p'
--;
DO $$BEGIN
  IF to_regoperator('ora.~~(numeric,text)') IS NULL THEN
    CREATE OPERATOR ora.~~ (LEFTARG = numeric, RIGHTARG = text, FUNCTION = ora.ora_like);
  END IF;
  IF to_regoperator('ora.!~~(numeric,text)') IS NULL THEN
    CREATE OPERATOR ora.!~~ (LEFTARG = numeric, RIGHTARG = text, FUNCTION = ora.ora_not_like);
  END IF;
END$$
--;
-- REPLACE without its third argument removes the text searched; a NULL one replaces nothing
CREATE OR REPLACE FUNCTION ora.replace(s text, t text) RETURNS text LANGUAGE sql IMMUTABLE AS
$$SELECT nullif(CASE WHEN t IS NULL OR t = '' THEN s ELSE pg_catalog.replace(s, t, '') END, '')$$
--;
CREATE OR REPLACE FUNCTION ora.replace(s text, t text, r text) RETURNS text LANGUAGE sql IMMUTABLE AS
$$SELECT nullif(CASE WHEN t IS NULL OR t = '' THEN s ELSE pg_catalog.replace(s, t, coalesce(r, '')) END, '')$$
--;
-- SUM and AVG of texts read each as a number by the session's decimal character
CREATE OR REPLACE FUNCTION ora.ora_sum_text(s numeric, v text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
$$SELECT CASE WHEN v IS NULL OR v = '' THEN s ELSE coalesce(s, 0) + ora.ora_as_number(v) END$$
--;
CREATE OR REPLACE AGGREGATE ora.sum(text) (SFUNC = ora.ora_sum_text, STYPE = numeric)
--;
CREATE OR REPLACE FUNCTION ora.ora_avg_text(s numeric[], v text) RETURNS numeric[] LANGUAGE sql IMMUTABLE AS
$$SELECT CASE WHEN v IS NULL OR v = '' THEN s
  ELSE ARRAY[coalesce(s[1], 0) + ora.ora_as_number(v), coalesce(s[2], 0) + 1] END$$
--;
CREATE OR REPLACE FUNCTION ora.ora_avg_final(s numeric[]) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT s[1] / s[2]'
--;
CREATE OR REPLACE AGGREGATE ora.avg(text) (SFUNC = ora.ora_avg_text, STYPE = numeric[], FINALFUNC = ora.ora_avg_final)
--;
-- A value as the type of another, as DECODE compares its expression and searches: as the first
-- search value's type. A number meets a text as the server writes it, a text a number or a date as
-- the session reads it.
CREATE OR REPLACE FUNCTION ora.ora_as_type_of(v numeric, t numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT v'
--;
CREATE OR REPLACE FUNCTION ora.ora_as_type_of(v text, t numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT ora.ora_as_number(v)'
--;
CREATE OR REPLACE FUNCTION ora.ora_as_type_of(v text, t text) RETURNS text LANGUAGE sql IMMUTABLE AS
'SELECT v'
--;
CREATE OR REPLACE FUNCTION ora.ora_as_type_of(v numeric, t text) RETURNS text LANGUAGE sql IMMUTABLE AS
'SELECT ora.to_char(v)'
--;
CREATE OR REPLACE FUNCTION ora.ora_as_type_of(v timestamp, t text) RETURNS text LANGUAGE sql STABLE AS
'SELECT ora.to_char(v)'
--;
CREATE OR REPLACE FUNCTION ora.ora_as_type_of(v timestamp, t timestamp) RETURNS timestamp LANGUAGE sql
IMMUTABLE AS 'SELECT v'
--;
CREATE OR REPLACE FUNCTION ora.ora_as_type_of(v text, t timestamp) RETURNS timestamp LANGUAGE sql STABLE AS
'SELECT ora.ora_as_date(v)'
--;
CREATE OR REPLACE FUNCTION ora.ora_version() RETURNS integer LANGUAGE sql IMMUTABLE AS 'SELECT 9'
)sql";

} // namespace

// The version that ora.ora_version() gives: raise both when the script changes.
int postgresFunctionsVersion()
{
    return 9;
}

std::vector<std::string> postgresFunctions()
{
    std::vector<std::string> out;
    const std::string script = kScript;
    const std::string separator = "\n--;\n";
    std::size_t start = 0;
    for (;;) {
        std::size_t at = script.find(separator, start);
        std::string s = script.substr(start, at == std::string::npos ? std::string::npos : at - start);
        if (s.find_first_not_of(" \n") != std::string::npos) out.push_back(s);
        if (at == std::string::npos) break;
        start = at + separator.size();
    }
    return out;
}

} // namespace dbserver
