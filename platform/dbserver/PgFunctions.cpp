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
-- The test is a short one of ASCII digits, without counted repeats: those make the pattern many times
-- the states, and cost each row its walk; a text too long for it is the checked reading's too.
CREATE OR REPLACE FUNCTION ora.ora_as_number(v text) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
SELECT CASE WHEN v IS NULL OR v = '' THEN NULL
  WHEN length(v) < 40 AND v ~ '^[+-]?[0-9]+(,[0-9]+)?$' THEN replace(v, ',', '.')::numeric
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
$$SELECT CASE WHEN v IS NULL OR v = '' THEN NULL WHEN v ~ '^[0-9]{4}-' THEN v::timestamp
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
-- no ORA_ADD of two dates (an earlier script's): a bind beside a date must read as a number of days
DROP FUNCTION IF EXISTS ora.ora_add(timestamp, timestamp)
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
CREATE OR REPLACE FUNCTION ora.ora_listagg_end(v text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF octet_length(v) > 4000 THEN
    RAISE EXCEPTION 'ORA-01489: result of string concatenation is too long';
  END IF;
  RETURN NULLIF(v, '');
END$$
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
-- a literal or a NULL tested, which has no type of its own
CREATE OR REPLACE FUNCTION ora.nvl2(a text, b anycompatible, c anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE AS 'SELECT CASE WHEN a IS NULL THEN c ELSE b END'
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
-- the server writes 0.5 as ",5" and -0.5 as "-,5"
CREATE OR REPLACE FUNCTION ora.to_char(v numeric) RETURNS text LANGUAGE sql IMMUTABLE AS
$$SELECT regexp_replace(replace(trim_scale(v)::text, '.', ','), '^(-?)0,', '\1,')$$
--;
CREATE OR REPLACE FUNCTION ora.to_char(v text) RETURNS text LANGUAGE sql IMMUTABLE AS 'SELECT v'
--;
CREATE OR REPLACE FUNCTION ora.trunc(v timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$SELECT date_trunc('day', v)$$
--;
-- The start of the unit of a date format that v falls in (Sunday starts the week, as the ERP's
-- territory counts it; IW and the ISO year start on Monday)
CREATE OR REPLACE FUNCTION ora.ora_date_unit(v timestamp, u text) RETURNS timestamp LANGUAGE plpgsql IMMUTABLE
AS $$
DECLARE d date := v::date; y integer := extract(year FROM v); m integer := extract(month FROM v);
BEGIN
  IF u IN ('DD', 'DDD', 'J') THEN RETURN d;
  ELSIF u IN ('MM', 'MON', 'MONTH', 'RM') THEN RETURN make_date(y, m, 1);
  ELSIF u IN ('YYYY', 'YEAR', 'SYYYY', 'SYEAR', 'YYY', 'YY', 'Y') THEN RETURN make_date(y, 1, 1);
  ELSIF u = 'Q' THEN RETURN make_date(y, (m - 1) / 3 * 3 + 1, 1);
  ELSIF u IN ('CC', 'SCC') THEN RETURN make_date((y - 1) / 100 * 100 + 1, 1, 1);
  ELSIF u IN ('DAY', 'DY', 'D') THEN RETURN d - extract(dow FROM d)::integer;
  ELSIF u = 'IW' THEN RETURN d - (extract(isodow FROM d)::integer - 1);
  ELSIF u = 'WW' THEN RETURN d - (d - make_date(y, 1, 1)) % 7;
  ELSIF u = 'W' THEN RETURN d - (extract(day FROM d)::integer - 1) % 7;
  ELSIF u IN ('IYYY', 'IY', 'I') THEN
    RETURN date_trunc('week', make_date(extract(isoyear FROM d)::integer, 1, 4));
  END IF;
  RAISE EXCEPTION 'ORA-01821: date format not recognized';
END$$
--;
-- TRUNC and ROUND of a date by a format: ROUND goes up from the unit's middle (the 16th of a month,
-- July of a year, noon of a day, Wednesday noon of a week)
CREATE OR REPLACE FUNCTION ora.ora_trunc_date(v timestamp, f text, r boolean) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE u text := upper(f); s timestamp; y integer; m integer; dom integer; pos integer;
BEGIN
  IF v IS NULL OR f IS NULL THEN RETURN NULL; END IF;
  IF u IN ('HH', 'HH12', 'HH24', 'MI') THEN
    IF r THEN v := v + CASE WHEN u = 'MI' THEN interval '30 seconds' ELSE interval '30 minutes' END; END IF;
    RETURN date_trunc(CASE WHEN u = 'MI' THEN 'minute' ELSE 'hour' END, v);
  END IF;
  s := ora.ora_date_unit(v, u);
  IF NOT r THEN RETURN s; END IF;
  y := extract(year FROM v); m := extract(month FROM v); dom := extract(day FROM v);
  IF u IN ('DD', 'DDD', 'J') THEN RETURN ora.ora_date_unit(v + interval '12 hours', u);
  ELSIF u IN ('DAY', 'DY', 'D', 'IW', 'WW', 'W') THEN RETURN ora.ora_date_unit(v + interval '84 hours', u);
  ELSIF u IN ('MM', 'MON', 'MONTH', 'RM') THEN
    IF dom >= 16 THEN RETURN s + interval '1 month'; END IF;
  ELSIF u = 'Q' THEN
    pos := (m - 1) % 3;
    IF pos = 2 OR (pos = 1 AND dom >= 16) THEN RETURN s + interval '3 months'; END IF;
  ELSIF u IN ('CC', 'SCC') THEN
    IF (y - 1) % 100 + 1 >= 51 THEN RETURN s + interval '100 years'; END IF;
  ELSIF u IN ('IYYY', 'IY', 'I') THEN
    IF m >= 7 THEN RETURN date_trunc('week', make_date(y + 1, 1, 4)); END IF;
  ELSIF m >= 7 THEN
    RETURN s + interval '1 year';
  END IF;
  RETURN s;
END$$
--;
CREATE OR REPLACE FUNCTION ora.trunc(v timestamp, f text) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
'SELECT ora.ora_trunc_date(v, f, false)'
--;
CREATE OR REPLACE FUNCTION ora.round(v timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$SELECT date_trunc('day', v + interval '12 hours')$$
--;
CREATE OR REPLACE FUNCTION ora.round(v timestamp, f text) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
'SELECT ora.ora_trunc_date(v, f, true)'
--;
-- whole months where both days are the same or both the last of their months, else the rest in
-- months of 31 days, time of day included
CREATE OR REPLACE FUNCTION ora.months_between(a timestamp, b timestamp) RETURNS numeric LANGUAGE sql
IMMUTABLE AS $$
SELECT CASE WHEN extract(day FROM a) = extract(day FROM b)
    OR (a::date = (date_trunc('month', a) + interval '1 month - 1 day')::date
      AND b::date = (date_trunc('month', b) + interval '1 month - 1 day')::date)
  THEN (extract(year FROM a) - extract(year FROM b)) * 12 + extract(month FROM a) - extract(month FROM b)
  ELSE round((extract(year FROM a) - extract(year FROM b)) * 12 + extract(month FROM a) - extract(month FROM b)
    + (extract(day FROM a) - extract(day FROM b)
       + extract(epoch FROM (a - date_trunc('day', a)) - (b - date_trunc('day', b))) / 86400) / 31, 14) END$$
--;
-- the first day after v of the weekday named in the session's date language (the full name or its
-- abbreviation; letters after a valid abbreviation are ignored), keeping the time of day
CREATE OR REPLACE FUNCTION ora.next_day(v timestamp, name text) RETURNS timestamp LANGUAGE plpgsql STABLE AS $$
DECLARE
  l text := upper(btrim(coalesce(nullif(current_setting('fv.date_language', true), ''), 'PORTUGUESE')));
  days text[]; abbr text[]; n text := upper(ltrim(name)); w integer; best integer := 0; ahead integer;
BEGIN
  IF v IS NULL OR name IS NULL THEN RETURN NULL; END IF;
  IF l IN ('PORTUGUESE', 'BRAZILIAN PORTUGUESE', 'PTB', 'PT') THEN
    days := ARRAY['DOMINGO', 'SEGUNDA-FEIRA', 'TERÇA-FEIRA', 'QUARTA-FEIRA', 'QUINTA-FEIRA', 'SEXTA-FEIRA',
      'SÁBADO'];
    abbr := ARRAY['DOM', 'SEG', 'TER', 'QUA', 'QUI', 'SEX', 'SÁB'];
  ELSIF l IN ('ENGLISH', 'AMERICAN', 'US', 'GB') THEN
    days := ARRAY['SUNDAY', 'MONDAY', 'TUESDAY', 'WEDNESDAY', 'THURSDAY', 'FRIDAY', 'SATURDAY'];
    abbr := ARRAY['SUN', 'MON', 'TUE', 'WED', 'THU', 'FRI', 'SAT'];
  ELSIF l IN ('SPANISH', 'LATIN AMERICAN SPANISH', 'MEXICAN SPANISH', 'E', 'ESA', 'ESM') THEN
    days := ARRAY['DOMINGO', 'LUNES', 'MARTES', 'MIÉRCOLES', 'JUEVES', 'VIERNES', 'SÁBADO'];
    abbr := ARRAY['DOM', 'LUN', 'MAR', 'MIÉ', 'JUE', 'VIE', 'SÁB'];
  ELSE
    RAISE EXCEPTION 'ORA-12702: invalid NLS parameter string used in SQL function';
  END IF;
  FOR k IN 1..7 LOOP
    IF starts_with(n, days[k]) AND length(days[k]) > best THEN w := k; best := length(days[k]); END IF;
    IF starts_with(n, abbr[k]) AND length(abbr[k]) > best THEN w := k; best := length(abbr[k]); END IF;
  END LOOP;
  IF w IS NULL THEN RAISE EXCEPTION 'ORA-01846: not a valid day of the week'; END IF;
  ahead := (w - 1 - extract(dow FROM v)::integer + 7) % 7;
  RETURN v + (CASE WHEN ahead = 0 THEN 7 ELSE ahead END) * interval '1 day';
END$$
--;
CREATE OR REPLACE FUNCTION ora.ora_extract(f text, v timestamp) RETURNS numeric LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF f IS NULL OR v IS NULL THEN RETURN NULL; END IF;
  CASE upper(f)
    WHEN 'YEAR' THEN RETURN extract(year FROM v);
    WHEN 'MONTH' THEN RETURN extract(month FROM v);
    WHEN 'DAY' THEN RETURN extract(day FROM v);
    WHEN 'HOUR' THEN RETURN extract(hour FROM v);
    WHEN 'MINUTE' THEN RETURN extract(minute FROM v);
    WHEN 'SECOND' THEN RETURN floor(extract(second FROM v));
    ELSE RAISE EXCEPTION 'ORA-30076: invalid extract field for extract source';
  END CASE;
END$$
--;
CREATE OR REPLACE FUNCTION ora.ora_extract(f text, v text) RETURNS numeric LANGUAGE sql STABLE AS
'SELECT ora.ora_extract(f, ora.ora_as_date(v))'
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
$$SELECT nullif(CASE WHEN p IS NULL OR n IS NULL OR trunc(n) < 1 THEN NULL
  WHEN trunc(p) < 0 THEN CASE WHEN -trunc(p) > length(s) THEN NULL
    ELSE substring(s FROM length(s) + trunc(p)::integer + 1 FOR least(trunc(n), 2147483647)::integer) END
  ELSE substring(s FROM greatest(least(trunc(p), 2147483647)::integer, 1) FOR least(trunc(n), 2147483647)::integer)
  END, '')$$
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
-- a number where a text stands is the number as the server writes it
CREATE OR REPLACE FUNCTION ora.substr(s numeric, p numeric, n numeric) RETURNS text LANGUAGE sql IMMUTABLE AS
'SELECT ora.substr(ora.to_char(s), p, n)'
--;
CREATE OR REPLACE FUNCTION ora.substr(s numeric, p numeric) RETURNS text LANGUAGE sql IMMUTABLE AS
'SELECT ora.substr(ora.to_char(s), p)'
--;
CREATE OR REPLACE FUNCTION ora.length(v numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT length(ora.to_char(v))'
--;
CREATE OR REPLACE FUNCTION ora.upper(v numeric) RETURNS text LANGUAGE sql IMMUTABLE AS 'SELECT ora.to_char(v)'
--;
CREATE OR REPLACE FUNCTION ora.lower(v numeric) RETURNS text LANGUAGE sql IMMUTABLE AS 'SELECT ora.to_char(v)'
--;
CREATE OR REPLACE FUNCTION ora.initcap(v numeric) RETURNS text LANGUAGE sql IMMUTABLE AS 'SELECT ora.to_char(v)'
--;
-- and a date where a text stands is the date in the session's format
CREATE OR REPLACE FUNCTION ora.length(v timestamp) RETURNS numeric LANGUAGE sql STABLE AS
'SELECT length(ora.to_char(v))'
--;
CREATE OR REPLACE FUNCTION ora.substr(s timestamp, p numeric, n numeric) RETURNS text LANGUAGE sql STABLE AS
'SELECT ora.substr(ora.to_char(s), p, n)'
--;
CREATE OR REPLACE FUNCTION ora.substr(s timestamp, p numeric) RETURNS text LANGUAGE sql STABLE AS
'SELECT ora.substr(ora.to_char(s), p)'
--;
CREATE OR REPLACE FUNCTION ora.upper(v timestamp) RETURNS text LANGUAGE sql STABLE AS
'SELECT upper(ora.to_char(v))'
--;
CREATE OR REPLACE FUNCTION ora.lower(v timestamp) RETURNS text LANGUAGE sql STABLE AS
'SELECT lower(ora.to_char(v))'
--;
CREATE OR REPLACE FUNCTION ora.instr(s text, t text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT strpos(s, t)'
--;
-- from the p-th character (from the end where p is negative, which searches backwards; 0 finds
-- nothing), the n-th occurrence
CREATE OR REPLACE FUNCTION ora.instr(s text, t text, p numeric, n numeric DEFAULT 1) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE at integer; found integer; len integer; tl integer; seen integer := 0;
BEGIN
  IF s IS NULL OR t IS NULL OR p IS NULL OR n IS NULL THEN RETURN NULL; END IF;
  IF trunc(n) < 1 THEN RAISE EXCEPTION 'ORA-01428: argument ''%'' is out of range', ora.to_char(n); END IF;
  IF trunc(p) = 0 THEN RETURN 0; END IF;
  len := length(s);
  IF p > 0 THEN
    IF p > len THEN RETURN 0; END IF;
    at := trunc(p)::integer - 1;
    FOR k IN 1..least(trunc(n), len + 1)::integer LOOP
      found := strpos(substr(s, at + 1), t);
      IF found = 0 THEN RETURN 0; END IF;
      at := at + found;
    END LOOP;
    RETURN at;
  END IF;
  IF len + trunc(p) + 1 < 1 THEN RETURN 0; END IF;
  tl := length(t);
  FOR i IN REVERSE (len + trunc(p) + 1)::integer..1 LOOP
    IF substr(s, i, tl) = t THEN
      seen := seen + 1;
      IF seen >= n THEN RETURN i; END IF;
    END IF;
  END LOOP;
  RETURN 0;
END$$
--;
CREATE OR REPLACE FUNCTION ora.instr(s numeric, t text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT strpos(ora.to_char(s), t)'
--;
CREATE OR REPLACE FUNCTION ora.instr(s numeric, t numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT strpos(ora.to_char(s), ora.to_char(t))'
--;
CREATE OR REPLACE FUNCTION ora.instr(s text, t numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT strpos(s, ora.to_char(t))'
--;
CREATE OR REPLACE FUNCTION ora.instr(s numeric, t text, p numeric, n numeric DEFAULT 1) RETURNS numeric
LANGUAGE sql IMMUTABLE AS 'SELECT ora.instr(ora.to_char(s), t, p, n)'
--;
CREATE OR REPLACE FUNCTION ora.ora_trim(side text, c text, v text) RETURNS text LANGUAGE sql IMMUTABLE AS
$$SELECT nullif(CASE side WHEN 'LEADING' THEN ltrim(v, c) WHEN 'TRAILING' THEN rtrim(v, c) ELSE btrim(v, c) END,
  '')$$
--;
CREATE OR REPLACE FUNCTION ora.ora_trim(side text, v text) RETURNS text LANGUAGE sql IMMUTABLE AS
$$SELECT ora.ora_trim(side, ' ', v)$$
--;
-- LPAD and RPAD: a width below one is NULL, a fraction is cut, and no text grows beyond 32767
-- characters, the longest text of the server's SQL; a NULL width is NULL (least() would pass over it)
CREATE OR REPLACE FUNCTION ora.lpad(v text, n numeric, p text) RETURNS text LANGUAGE sql IMMUTABLE AS
$$SELECT nullif(pg_catalog.lpad(v, CASE WHEN trunc(n) > 32767 THEN 32767 ELSE trunc(n) END::integer, p), '')$$
--;
CREATE OR REPLACE FUNCTION ora.lpad(v text, n numeric) RETURNS text LANGUAGE sql IMMUTABLE AS
$$SELECT ora.lpad(v, n, ' ')$$
--;
CREATE OR REPLACE FUNCTION ora.lpad(v text, n integer, p text) RETURNS text LANGUAGE sql IMMUTABLE AS
$$SELECT nullif(pg_catalog.lpad(v, CASE WHEN n > 32767 THEN 32767 ELSE n END, p), '')$$
--;
CREATE OR REPLACE FUNCTION ora.lpad(v text, n integer) RETURNS text LANGUAGE sql IMMUTABLE AS
$$SELECT nullif(pg_catalog.lpad(v, CASE WHEN n > 32767 THEN 32767 ELSE n END, ' '), '')$$
--;
CREATE OR REPLACE FUNCTION ora.rpad(v text, n numeric, p text) RETURNS text LANGUAGE sql IMMUTABLE AS
$$SELECT nullif(pg_catalog.rpad(v, CASE WHEN trunc(n) > 32767 THEN 32767 ELSE trunc(n) END::integer, p), '')$$
--;
CREATE OR REPLACE FUNCTION ora.rpad(v text, n numeric) RETURNS text LANGUAGE sql IMMUTABLE AS
$$SELECT ora.rpad(v, n, ' ')$$
--;
CREATE OR REPLACE FUNCTION ora.rpad(v text, n integer, p text) RETURNS text LANGUAGE sql IMMUTABLE AS
$$SELECT nullif(pg_catalog.rpad(v, CASE WHEN n > 32767 THEN 32767 ELSE n END, p), '')$$
--;
CREATE OR REPLACE FUNCTION ora.rpad(v text, n integer) RETURNS text LANGUAGE sql IMMUTABLE AS
$$SELECT nullif(pg_catalog.rpad(v, CASE WHEN n > 32767 THEN 32767 ELSE n END, ' '), '')$$
--;
CREATE OR REPLACE FUNCTION ora.lpad(v numeric, n numeric, p text DEFAULT ' ') RETURNS text LANGUAGE sql
IMMUTABLE AS $$SELECT ora.lpad(ora.to_char(v), n, p)$$
--;
CREATE OR REPLACE FUNCTION ora.rpad(v numeric, n numeric, p text DEFAULT ' ') RETURNS text LANGUAGE sql
IMMUTABLE AS $$SELECT ora.rpad(ora.to_char(v), n, p)$$
--;
CREATE OR REPLACE FUNCTION ora.translate(s text, f text, t text) RETURNS text LANGUAGE sql IMMUTABLE AS
$$SELECT nullif(pg_catalog.translate(s, f, t), '')$$
--;
CREATE OR REPLACE FUNCTION ora.translate(s numeric, f text, t text) RETURNS text LANGUAGE sql IMMUTABLE AS
$$SELECT ora.translate(ora.to_char(s), f, t)$$
--;
-- numbers of the server's functions given as texts, read by the session's decimal character; the
-- places of ROUND and TRUNC cut to a whole number
CREATE OR REPLACE FUNCTION ora.abs(v text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT abs(ora.ora_as_number(v))'
--;
CREATE OR REPLACE FUNCTION ora.ceil(v text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT ceil(ora.ora_as_number(v))'
--;
CREATE OR REPLACE FUNCTION ora.floor(v text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT floor(ora.ora_as_number(v))'
--;
CREATE OR REPLACE FUNCTION ora.sign(v text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT sign(ora.ora_as_number(v))'
--;
CREATE OR REPLACE FUNCTION ora.round(v text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT round(ora.ora_as_number(v))'
--;
CREATE OR REPLACE FUNCTION ora.round(v text, n numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT round(ora.ora_as_number(v), trunc(n)::integer)'
--;
CREATE OR REPLACE FUNCTION ora.round(v text, n integer) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT round(ora.ora_as_number(v), n)'
--;
CREATE OR REPLACE FUNCTION ora.round(v numeric, n numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT round(v, trunc(n)::integer)'
--;
CREATE OR REPLACE FUNCTION ora.trunc(v text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT trunc(ora.ora_as_number(v))'
--;
CREATE OR REPLACE FUNCTION ora.trunc(v text, n numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT trunc(ora.ora_as_number(v), trunc(n)::integer)'
--;
CREATE OR REPLACE FUNCTION ora.trunc(v text, n integer) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT trunc(ora.ora_as_number(v), n)'
--;
CREATE OR REPLACE FUNCTION ora.trunc(v numeric, n numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT trunc(v, trunc(n)::integer)'
--;
-- the square root of a negative number and the logarithm of one not above zero are out of range
CREATE OR REPLACE FUNCTION ora.sqrt(v numeric) RETURNS numeric LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF v < 0 THEN RAISE EXCEPTION 'ORA-01428: argument ''%'' is out of range', ora.to_char(v); END IF;
  RETURN pg_catalog.sqrt(v);
END$$
--;
CREATE OR REPLACE FUNCTION ora.sqrt(v double precision) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT ora.sqrt(v::numeric)'
--;
CREATE OR REPLACE FUNCTION ora.sqrt(v text) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT ora.sqrt(ora.ora_as_number(v))'
--;
CREATE OR REPLACE FUNCTION ora.ln(v numeric) RETURNS numeric LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF v <= 0 THEN RAISE EXCEPTION 'ORA-01428: argument ''%'' is out of range', ora.to_char(v); END IF;
  RETURN pg_catalog.ln(v);
END$$
--;
CREATE OR REPLACE FUNCTION ora.ln(v double precision) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT ora.ln(v::numeric)'
--;
CREATE OR REPLACE FUNCTION ora.log(b numeric, v numeric) RETURNS numeric LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF b <= 0 OR b = 1 THEN RAISE EXCEPTION 'ORA-01428: argument ''%'' is out of range', ora.to_char(b); END IF;
  IF v <= 0 THEN RAISE EXCEPTION 'ORA-01428: argument ''%'' is out of range', ora.to_char(v); END IF;
  RETURN round(pg_catalog.log(b, v), 15);
END$$
--;
CREATE OR REPLACE FUNCTION ora.log(b double precision, v double precision) RETURNS numeric LANGUAGE sql
IMMUTABLE AS 'SELECT ora.log(b::numeric, v::numeric)'
--;
-- a date given as a text is read in the session's format
CREATE OR REPLACE FUNCTION ora.last_day(v text) RETURNS timestamp LANGUAGE sql STABLE AS
'SELECT ora.last_day(ora.ora_as_date(v))'
--;
CREATE OR REPLACE FUNCTION ora.add_months(v text, n numeric) RETURNS timestamp LANGUAGE sql STABLE AS
'SELECT ora.add_months(ora.ora_as_date(v), n)'
--;
CREATE OR REPLACE FUNCTION ora.months_between(a text, b text) RETURNS numeric LANGUAGE sql STABLE AS
'SELECT ora.months_between(ora.ora_as_date(a), ora.ora_as_date(b))'
--;
CREATE OR REPLACE FUNCTION ora.months_between(a timestamp, b text) RETURNS numeric LANGUAGE sql STABLE AS
'SELECT ora.months_between(a, ora.ora_as_date(b))'
--;
CREATE OR REPLACE FUNCTION ora.months_between(a text, b timestamp) RETURNS numeric LANGUAGE sql STABLE AS
'SELECT ora.months_between(ora.ora_as_date(a), b)'
--;
CREATE OR REPLACE FUNCTION ora.next_day(v text, name text) RETURNS timestamp LANGUAGE sql STABLE AS
'SELECT ora.next_day(ora.ora_as_date(v), name)'
--;
-- MOD(m, 0) is m; otherwise the remainder takes the sign of m
CREATE OR REPLACE FUNCTION ora.mod(a integer, b integer) RETURNS integer LANGUAGE sql IMMUTABLE AS
'SELECT CASE WHEN b = 0 THEN a ELSE pg_catalog.mod(a, b) END'
--;
CREATE OR REPLACE FUNCTION ora.mod(a bigint, b bigint) RETURNS bigint LANGUAGE sql IMMUTABLE AS
'SELECT CASE WHEN b = 0 THEN a ELSE pg_catalog.mod(a, b) END'
--;
CREATE OR REPLACE FUNCTION ora.mod(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT CASE WHEN b = 0 THEN a ELSE pg_catalog.mod(a, b) END'
--;
CREATE OR REPLACE FUNCTION ora.mod(a text, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
'SELECT ora.mod(ora.ora_as_number(a), b)'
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
CREATE OR REPLACE FUNCTION ora.replace(s numeric, t text) RETURNS text LANGUAGE sql IMMUTABLE AS
'SELECT ora.replace(ora.to_char(s), t)'
--;
CREATE OR REPLACE FUNCTION ora.replace(s numeric, t text, r text) RETURNS text LANGUAGE sql IMMUTABLE AS
'SELECT ora.replace(ora.to_char(s), t, r)'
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
-- a number and a date do not meet
CREATE OR REPLACE FUNCTION ora.ora_as_type_of(v numeric, t timestamp) RETURNS timestamp LANGUAGE plpgsql
IMMUTABLE AS $$BEGIN RAISE EXCEPTION 'ORA-00932: inconsistent datatypes: expected DATE got NUMBER'; END$$
--;
CREATE OR REPLACE FUNCTION ora.ora_as_type_of(v timestamp, t numeric) RETURNS numeric LANGUAGE plpgsql
IMMUTABLE AS $$BEGIN RAISE EXCEPTION 'ORA-00932: inconsistent datatypes: expected NUMBER got DATE'; END$$
--;
-- GREATEST and LEAST of two values of one type (the rewrite converts the others to the first's):
-- NULL where either is NULL, which PostgreSQL's own skip
CREATE OR REPLACE FUNCTION ora.ora_greatest(a anycompatible, b anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE AS 'SELECT CASE WHEN a IS NULL OR b IS NULL THEN NULL ELSE GREATEST(a, b) END'
--;
CREATE OR REPLACE FUNCTION ora.ora_least(a anycompatible, b anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE AS 'SELECT CASE WHEN a IS NULL OR b IS NULL THEN NULL ELSE LEAST(a, b) END'
--;
-- CHR and ASCII as the embedded engine's: codes 128 to 159 are the Windows Latin-1 code page's,
-- larger ones (from 256) the bytes of one UTF-8 character. A text cannot hold CHR(0) here.
CREATE OR REPLACE FUNCTION ora.ora_cp1252() RETURNS integer[] LANGUAGE sql IMMUTABLE AS
$$SELECT ARRAY[8364, 129, 8218, 402, 8222, 8230, 8224, 8225, 710, 8240, 352, 8249, 338, 141, 381, 143, 144, 8216,
  8217, 8220, 8221, 8226, 8211, 8212, 732, 8482, 353, 8250, 339, 157, 382, 376]$$
--;
CREATE OR REPLACE FUNCTION ora.chr(n numeric) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE c bigint; b bytea := ''::bytea; r text;
BEGIN
  IF n IS NULL THEN RETURN NULL; END IF;
  IF trunc(n) < 0 OR trunc(n) > 4294967295 THEN
    RAISE EXCEPTION 'ORA-01428: argument ''%'' is out of range', ora.to_char(n);
  END IF;
  c := trunc(n);
  IF c = 0 THEN
    RAISE EXCEPTION 'ORA-03001: unimplemented feature (CHR(0): a text holding a NUL character, on a shared server)';
  END IF;
  IF c < 128 OR c BETWEEN 160 AND 255 THEN RETURN pg_catalog.chr(c::integer); END IF;
  IF c < 160 THEN RETURN pg_catalog.chr((ora.ora_cp1252())[c - 127]); END IF;
  WHILE c > 0 LOOP
    b := set_byte('\x00'::bytea, 0, (c % 256)::integer) || b;
    c := c / 256;
  END LOOP;
  BEGIN
    r := convert_from(b, 'UTF8');
  EXCEPTION WHEN character_not_in_repertoire OR untranslatable_character THEN
    r := NULL;
  END;
  IF r IS NULL OR length(r) <> 1 THEN
    RAISE EXCEPTION 'ORA-01428: argument ''%'' is out of range', ora.to_char(n);
  END IF;
  RETURN r;
END$$
--;
CREATE OR REPLACE FUNCTION ora.chr(n integer) RETURNS text LANGUAGE sql IMMUTABLE AS 'SELECT ora.chr(n::numeric)'
--;
CREATE OR REPLACE FUNCTION ora.chr(n text) RETURNS text LANGUAGE sql IMMUTABLE AS
'SELECT ora.chr(ora.ora_as_number(n))'
--;
CREATE OR REPLACE FUNCTION ora.ascii(v text) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
SELECT CASE WHEN v IS NULL OR v = '' THEN NULL
  WHEN pg_catalog.ascii(v) < 128 OR pg_catalog.ascii(v) BETWEEN 160 AND 255 THEN pg_catalog.ascii(v)
  WHEN array_position(ora.ora_cp1252(), pg_catalog.ascii(v)) IS NOT NULL
    THEN 127 + array_position(ora.ora_cp1252(), pg_catalog.ascii(v))
  ELSE ('x' || lpad(encode(convert_to(left(v, 1), 'UTF8'), 'hex'), 8, '0'))::bit(32)::bigint END$$
--;
CREATE OR REPLACE FUNCTION ora.ora_version() RETURNS integer LANGUAGE sql IMMUTABLE AS 'SELECT 13'
)sql";

} // namespace

// The version that ora.ora_version() gives: raise both when the script changes.
int postgresFunctionsVersion()
{
    // The same number is the result of ora.ora_version(), whose definition is the last statement
    // of the script. Run in list order, the statements put the new number in the database only
    // after everything before it has been made, so a run that stops halfway leaves the earlier
    // number in place. The two must stay equal: with 14 here and 13 still in the script, a
    // database that has just read the whole script would go on answering 13. A statement added to
    // the script therefore belongs above that last definition, not below it.
    return 13;
}

std::vector<std::string> postgresFunctions()
{
    // The statements collected here are written to be run again over a schema that already has
    // them, and a new one has to keep to that. Most replace what exists. CREATE OPERATOR has no
    // such form, so a DO block first asks to_regoperator, and ora_single is dropped before it is
    // created. CREATE TABLE IF NOT EXISTS leaves an existing ora.users as it is, so a column added
    // to its definition would not reach a database that already has the table. CREATE OR REPLACE
    // FUNCTION cannot change a result type or rename a parameter: such a change needs a DROP
    // FUNCTION IF EXISTS ahead of it.
    std::vector<std::string> out;
    // A std::string copy gives the search positions and lengths to work with. The literal is a raw
    // one, so the backslashes of the patterns, such as \s and \d, reach PostgreSQL as they are
    // written, without doubling, and quotes and parentheses need no escape; only the closing
    // parenthesis followed by sql and a quote would end it. The text begins with the newline that
    // follows the opening parenthesis and ends with the one before the closing parenthesis. The
    // first statement thus carries a leading newline and the last a trailing one, which PostgreSQL
    // passes over as white space.
    const std::string script = kScript;
    // A plain semicolon could not divide the script, as function bodies are full of them: 'BEGIN
    // RETURN NEW; END' has to stay in one piece. The newlines on both sides make the match a whole
    // line, so a marker that is indented or followed by a space does not count. PostgreSQL would
    // then take it for an SQL comment, and the two statements around it, sent as one with no
    // semicolon between them, would be a syntax error. The search knows nothing of quotes or $$
    // bodies, so such a line inside a function body would cut the function in two.
    const std::string separator = "\n--;\n";
    // Position of the first character not yet handed out. It stays within the text: it begins at 0
    // and later moves only to the place just behind a separator that was found, which is at most
    // the length of the text. The substr below accepts that length as a start and gives an empty
    // string, while a larger one would throw std::out_of_range.
    std::size_t start = 0;
    // Separators stand between statements, so a text with two of them holds three pieces, and the
    // last piece has none behind it. The loop therefore has no condition of its own and is left
    // from inside, once the piece without a separator has been taken. A loop that ran only while a
    // separator is found would lose that piece, here the definition of ora.ora_version(). It does
    // come to an end, since each further pass starts at least five characters, the length of the
    // separator, beyond the one before.
    for (;;) {
        // The search starts at the current piece, not at the beginning of the text, or it would
        // find the first separator again on each pass. The result counts from the beginning of the
        // whole text, not from start. It is npos once no separator follows, which marks the piece
        // at hand as the last one.
        std::size_t at = script.find(separator, start);
        // The second argument of substr is a length, not an end, hence the subtraction. The first
        // separator is found at 32, after the leading newline and the 31 characters of CREATE
        // SCHEMA IF NOT EXISTS ora, and the piece is 32 long. The second piece starts at 37 and
        // its separator is at 103, so it takes 66 characters, the whole definition of ora.dual; a
        // length of 103 would run on into the trigger function. With no separator left, npos asks
        // for all the rest. An SQL comment written above a statement stays at the head of its
        // piece, so a piece need not begin with its command.
        std::string s = script.substr(start, at == std::string::npos ? std::string::npos : at - start);
        // A piece of nothing but spaces and newlines is dropped, an empty one included, since
        // find_first_not_of gives npos for both. Such a piece would arise if the script ended with
        // a separator line: start would then equal the length of the text and the last piece would
        // be empty. A piece holding only an SQL comment does not count as blank and would be
        // handed on as a statement without a command, so a comment should stand with the statement
        // it explains. What is kept goes out as it was cut, with its comments and line breaks.
        if (s.find_first_not_of(" \n") != std::string::npos) out.push_back(s);
        // This test has to follow the push_back: the last piece is the one found without a
        // separator, and leaving before it was stored would drop the definition of
        // ora.ora_version(), so that the database would never give the new number. It also has to
        // come before the next line, where adding to npos would wrap around to a small position
        // and the cutting would begin again near the start of the text.
        if (at == std::string::npos) break;
        // Steps over the whole separator, its closing newline included, so that the next piece
        // begins with its own first character: from 32 the five characters lead to 37, the C of
        // CREATE OR REPLACE VIEW. As that newline is used up, two marker lines in a row give only
        // one cut. The second marker then heads the following piece, where PostgreSQL reads it as
        // a comment.
        start = at + separator.size();
    }
    // The list opens with the creation of the schema, which the names beginning with ora. in the
    // later statements depend on, and closes with ora.ora_version(). It is a fresh list on each
    // call, cut anew from the script and owned by the caller. The drop and the creation of
    // ora_single are two separate entries, so without a transaction around them there is a moment
    // in which the aggregate does not exist. That DROP has no CASCADE, so PostgreSQL refuses it
    // while another object, such as a view, depends on the aggregate.
    return out;
}

} // namespace dbserver
