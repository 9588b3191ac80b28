// The JSON model as the slip-registration service's peers read and write it: the reader's lenient
// readings and its error texts, the writer's one text form, the accessors' conversions and messages,
// and who releases what.

#include "src/banking/json/FMXUtils.h"
#include "src/banking/json/uJSON.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// What a text reads as: the class of the value, and its compact text.
struct Leitura
{
    const char* texto;
    const char* classe;
    // The element's text as the array writes it, without the surrounding brackets. Numbers with a
    // fraction are written as quoted text with two decimals, so 1e3 is expected as "1000.00" with
    // its quotes.
    const char* escrito;
};

class LeituraValor : public testing::TestWithParam<Leitura>
{
};

TEST_P(LeituraValor, ReadsTheTokenAsItsKind)
{
    const Leitura& c = GetParam();
    // The token is read as the sole element of an array, which gives the reader a closing bracket
    // to stop at and gives the test a place to look up the resulting object.
    TJSONArray a(u"["_s + QString::fromUtf8(c.texto) + u"]"_s);
    ASSERT_EQ(a.length(), 1);
    // A JSON null must arrive here as an object whose class name is NULL. A null pointer is what
    // an omitted element gives, and the next line would dereference it.
    ASSERT_NE(a.opt(0), nullptr);
    EXPECT_EQ(a.opt(0)->ClassName().toStdString(), c.classe) << c.texto;
    EXPECT_EQ(a.toString().toStdString(), std::string("[") + c.escrito + "]") << c.texto;
}

// Hexadecimal needs at least one valid digit: 0x1F is 1*16+15 = 31, while 0x and 0x1G stay text. A
// leading zero does not mean octal, so 0123 is 123. Whole numbers are _Integer up to 2147483647,
// the largest signed 32-bit value, and one more turns into _Double. Bare words keep their inner
// blank as a single string.
INSTANTIATE_TEST_SUITE_P(
    Tokens, LeituraValor,
    testing::Values(Leitura{"0x1F", "_Integer", "31"}, Leitura{"0XfF", "_Integer", "255"},
                    Leitura{"-0", "_Integer", "0"}, Leitura{"0", "_Integer", "0"},
                    Leitura{"0123", "_Integer", "123"}, Leitura{"+7", "_Integer", "7"},
                    Leitura{"1e3", "_Double", "\"1000.00\""}, Leitura{"1.5", "_Double", "\"1.50\""},
                    Leitura{".5", "_Double", "\"0.50\""}, Leitura{"-2.345", "_Double", "\"-2.35\""},
                    Leitura{"2147483647", "_Integer", "2147483647"},
                    Leitura{"2147483648", "_Double", "\"2147483648.00\""},
                    Leitura{"12abc", "_String", "\"12abc\""}, Leitura{"0x", "_String", "\"0x\""},
                    Leitura{"0x1G", "_String", "\"0x1G\""}, Leitura{"1.2.3", "_String", "\"1.2.3\""},
                    Leitura{"TRUE", "_Boolean", "true"}, Leitura{"Null", "NULL", "null"},
                    Leitura{"palavra solta", "_String", "\"palavra\\u0020solta\""},
                    Leitura{"'apóstrofo'", "_String", "\"ap\\u00F3strofo\""},
                    Leitura{"\"a\\u00e3\\tb\\/\\'\"", "_String", "\"a\\u00E3\\tb/'\""}));

struct Erro
{
    const char* texto;
    const char* mensagem; // the error text, before " at character "
    // One-based position of the next unread character. Reading past the end also advances it:
    // {"a":1 has 6 characters, so the cursor stands at 7 after the last one and at 8 once the end
    // has been read. For a missing value it points at the offending character itself, as with the
    // } at 6 in {"a":}.
    int posicao;
};

class ErroLeitura : public testing::TestWithParam<Erro>
{
};

TEST_P(ErroLeitura, NamesTheFaultAndWhereItIs)
{
    const Erro& c = GetParam();
    const QString texto = QString::fromUtf8(c.texto);
    try {
        TJSONObject o(texto);
        FAIL() << "read " << c.texto;
    } catch (const ParseException& e) {
        // The message repeats the whole input, then shows up to ten characters starting at the
        // position, then gives the position again. For [1] at position 2 the excerpt is "1]";
        // where the position lies beyond the end the excerpt is empty.
        const QString esperado = QString::fromUtf8(c.mensagem) + u" at character "_s +
                                 QString::number(c.posicao) + u" of "_s + texto + u" próximo a : "_s +
                                 texto.mid(c.posicao - 1, 10) + u"\n\r erro no caracter : "_s +
                                 QString::number(c.posicao);
        EXPECT_EQ(e.Message(), esperado);
        EXPECT_EQ(e.position(), c.posicao);
    }
}

INSTANTIATE_TEST_SUITE_P(Textos, ErroLeitura,
                         testing::Values(Erro{"[1]", "A TJSONObject must begin with \"{\"", 2},
                                         Erro{"{\"a\":1", "Expected a \",\" or \"}\"", 8},
                                         Erro{"{\"a\":1,", "A TJSONObject must end with \"}\"", 9},
                                         Erro{"{\"a\" 1}", "Expected a \":\" after a key", 7},
                                         Erro{"{\"a\":\"abc}", "Unterminated string", 12},
                                         Erro{"{\"a\":\"ab\ncd\"}", "Unterminated string", 10},
                                         Erro{"{\"a\":/* sem fim}", "Unclosed comment.", 18},
                                         Erro{"{\"a\":}", "Missing value.", 6},
                                         Erro{"{\"a\":\"\\u00", "Substring bounds error", 9},
                                         Erro{"{\"a\":[1,}", "Missing value.", 9},
                                         Erro{"{\"a\":[1 \"2\"]}", "Expected a \",\" or \"]\"", 10}));

TEST(JSONLeitura, AcceptsTheLenientForms)
{
    // Keys may be bare or in single quotes, both => and = stand for the colon, a semicolon
    // separates members like a comma, and a separator before the closing brace adds no member.
    TJSONObject o(u"{a:1; 'b'=>'x', c = true,}"_s);
    EXPECT_EQ(o.keys(), QStringList({u"a"_s, u"b"_s, u"c"_s}));
    EXPECT_EQ(o.getInt(u"a"_s), 1);
    EXPECT_EQ(o.getString(u"b"_s), u"x"_s);
    EXPECT_TRUE(o.getBoolean(u"c"_s));

    // comments of three kinds, text after the closing bracket unread
    TJSONObject c(u"# linha\n{ // fim de linha\n \"a\" /* bloco */ : [1,,2] } resto"_s);
    const TJSONArray* a = c.getJSONArray(u"A"_s);
    // The gap between the two commas counts as an element, so [1,,2] has three. That element is a
    // null pointer rather than the shared Null object, yet both are written as null.
    ASSERT_EQ(a->length(), 3);
    EXPECT_EQ(a->opt(1), nullptr);
    EXPECT_EQ(c.toString(), u"{\"a\":[1,null,2]}"_s);

    // a slash that starts no comment is a value's first character... and a stop for the token
    EXPECT_THROW(TJSONObject(u"{\"a\":/}"_s), ParseException);

    // An array holding just blanks is empty, and one trailing comma adds no element. This differs
    // from two commas in a row, which leave an empty element between them.
    TJSONArray vazio(u"[ ]"_s);
    EXPECT_EQ(vazio.length(), 0);
    EXPECT_EQ(TJSONArray(u"[1,]"_s).length(), 1);

    // duplicate keys read from text are kept, lookups find the first
    TJSONObject d(u"{\"k\":1,\"K\":2}"_s);
    // Reading appends both members although their keys differ by letter case alone, whereas put
    // replaces the value of such a key. The second value can therefore be counted but not reached
    // by name.
    EXPECT_EQ(d.length(), 2);
    EXPECT_EQ(d.getInt(u"k"_s), 1);

    // an escape of non-hexadecimal digits is the conversion error
    EXPECT_THROW(TJSONObject(u"{\"a\":\"\\uzz12\"}"_s), vcl::EConvertError);
}

TEST(JSONEscrita, QuotesAllButLettersDigitsAndTheFreeMarks)
{
    EXPECT_EQ(TJSONObject::quote(u"São Paulo, SP"_s), u"\"S\\u00E3o\\u0020Paulo\\u002C\\u0020SP\""_s);
    EXPECT_EQ(TJSONObject::quote(u"a/b"_s), u"\"a/b\""_s);
    EXPECT_EQ(TJSONObject::quote(u"</"_s), u"\"\\u003C\\/\""_s);
    EXPECT_EQ(TJSONObject::quote(QString()), u"\"\""_s);
    EXPECT_EQ(TJSONObject::quote(u"!$'()*-.@_Az09"_s), u"\"!$'()*-.@_Az09\""_s);
    EXPECT_EQ(TJSONObject::quote(u"\"\\\b\t\n\f\r\x7f"_s), u"\"\\\"\\\\\\b\\t\\n\\f\\r\\u007F\""_s);

    TJSONObject o(u"{\"a\":1.5}"_s);
    // The number does not come back as a number: it is written as the quoted text "1.50", so a
    // second reading yields a string that getDouble then has to convert.
    EXPECT_EQ(o.toString(), u"{\"a\":\"1.50\"}"_s);

    TJSONObject n;
    // Indented text breaks lines once there are two members or more. An empty object stays {} and
    // a single member stays on one line, with a blank after the colon.
    EXPECT_EQ(n.toString(2), u"{}"_s);
    n.put(u"x"_s, 1);
    EXPECT_EQ(n.toString(2), u"{\"x\": 1}"_s);
    // The array is handed over to n by the put below and the test does not delete it. Each put
    // returns the container, which is what lets the two calls on the next line be chained.
    auto* lista = new TJSONArray;
    lista->put(1).put(u"b"_s);
    n.put(u"y"_s, lista);
    // The cast selects the overload that takes an object pointer. The shared Null object stores a
    // visible null member, unlike a null pointer, which removes the key.
    n.put(u"z"_s, static_cast<TZAbstractObject*>(TJSONObject::Null()));
    EXPECT_EQ(n.toString(2), u"{\n  \"x\": 1,\n  \"y\": [\n    1,\n    \"b\"\n  ],\n  \"z\": null\n}"_s);
    EXPECT_EQ(n.toString(), u"{\"x\":1,\"y\":[1,\"b\"],\"z\":null}"_s);
}

TEST(JSONEscrita, RequestBodyGoesRoundTrip)
{
    TJSONArray corpo;
    auto* boleto = new TJSONObject;
    boleto->put(u"CedenteContaNumero"_s, u"12345"_s);
    boleto->put(u"SacadoNome"_s, u"João da Silva & Cia"_s);
    // 1234.5 is written as "1234.50" in quotes while the integer and the boolean go out bare, so
    // the three kinds behave differently when the text is read again.
    boleto->put(u"TituloValor"_s, 1234.5);
    boleto->put(u"TituloParcela"_s, 3);
    boleto->put(u"TituloAceite"_s, false);
    boleto->put(u"TituloMensagem01"_s, u"Após o vencimento, 2% de multa"_s);
    corpo.put(static_cast<TZAbstractObject*>(boleto));

    const QString texto = corpo.toString();
    EXPECT_EQ(texto, u"[{\"CedenteContaNumero\":\"12345\",\"SacadoNome\":\"Jo\\u00E3o\\u0020da\\u0020Silva"
                     "\\u0020\\u0026\\u0020Cia\",\"TituloValor\":\"1234.50\",\"TituloParcela\":3,"
                     "\"TituloAceite\":false,\"TituloMensagem01\":\"Ap\\u00F3s\\u0020o\\u0020vencimento"
                     "\\u002C\\u00202\\u0025\\u0020de\\u0020multa\"}]"_s);

    TJSONArray lido(texto);
    const TJSONObject* b = lido.getJSONObject(0);
    // The lookup uses another letter case than the key was stored with, and the escapes for the
    // accent, blanks and ampersand are back to plain characters after reading.
    EXPECT_EQ(b->getString(u"sacadonome"_s), u"João da Silva & Cia"_s);
    EXPECT_DOUBLE_EQ(b->getDouble(u"TituloValor"_s), 1234.5);
    EXPECT_EQ(b->getInt(u"TituloParcela"_s), 3);
    EXPECT_FALSE(b->getBoolean(u"TituloAceite"_s));
    // Writing again gives the same text even though the amount is now a string: its digits and
    // full stop need no escape, so "1234.50" is repeated unchanged.
    EXPECT_EQ(lido.toString(), texto);

    // the registration client turns the escapes back into characters before sending
    EXPECT_EQ(TFMXUtils::ReplaceHexToString(u"Jo\\u00E3o\\u0020e\\u0020Jo\\u00E3o"_s), u"João e João"_s);
}

TEST(JSONAcesso, KeysIgnoreLetterCaseAndKeepTheirFirstSpelling)
{
    TJSONObject o;
    o.put(u"nome"_s, u"a"_s);
    EXPECT_EQ(o.getString(u"NOME"_s), u"a"_s);
    // A key differing in letter case replaces the value in place. The length stays 1 and the
    // written key is still the first spelling, nome.
    o.put(u"Nome"_s, u"b"_s);
    EXPECT_EQ(o.length(), 1);
    EXPECT_EQ(o.toString(), u"{\"nome\":\"b\"}"_s);
    EXPECT_TRUE(o.has(u"NoMe"_s));
    // Putting a null pointer removes the member. Once the object is empty, names() answers with a
    // null pointer instead of an empty array, so callers have to test for it.
    o.put(u"nome"_s, static_cast<TZAbstractObject*>(nullptr));
    EXPECT_EQ(o.length(), 0);
    EXPECT_EQ(o.names(), nullptr);
}

TEST(JSONAcesso, ConversionsOfGetAndOpt)
{
    TJSONObject o(u"{\"a\":\"2.5\",\"b\":\"3.5\",\"c\":\"x\",\"t\":\"TRUE\",\"n\":null,\"i\":7,\"d\":2.9}"_s);
    // Text is rounded to the nearest whole number with halves going to the even one: "2.5" gives 2
    // and "3.5" gives 4. The true number 2.9 is cut to 2 instead.
    EXPECT_EQ(o.getInt(u"a"_s), 2);
    EXPECT_EQ(o.getInt(u"b"_s), 4);
    EXPECT_EQ(o.getInt(u"d"_s), 2);
    EXPECT_TRUE(o.getBoolean(u"t"_s));
    EXPECT_THROW(o.getDouble(u"c"_s), vcl::EConvertError);
    EXPECT_DOUBLE_EQ(o.optDouble(u"c"_s, 9), 9);
    EXPECT_DOUBLE_EQ(o.optDouble(u"ausente"_s), 0);
    EXPECT_EQ(o.optInt(u"n"_s, 5), 5);
    // optInt does not convert this text as getInt does: the string "2.5" gives the default 5. A
    // JSON null gives the default too.
    EXPECT_EQ(o.optInt(u"a"_s, 5), 5);
    EXPECT_EQ(o.optInt(u"i"_s), 7);
    EXPECT_EQ(o.optString(u"ausente"_s, u"p"_s), u"p"_s);
    EXPECT_TRUE(o.isNull(u"n"_s));
    EXPECT_TRUE(o.isNull(u"ausente"_s));
    EXPECT_FALSE(o.optBoolean(u"c"_s));

    TJSONArray a(u"[\"3.7\",\"-3.7\",null]"_s);
    // Arrays cut the fraction of text towards zero, so "3.7" gives 3 and "-3.7" gives -3. The
    // object's getInt rounds its text, so the two accessors are not interchangeable.
    EXPECT_EQ(a.getInt(0), 3);
    EXPECT_EQ(a.getInt(1), -3);
    EXPECT_TRUE(a.isNull(2));
    // An index past the end counts as null and raises nothing, just as isNull on an object answers
    // true for an absent key.
    EXPECT_TRUE(a.isNull(9));
}

struct MensagemAcesso
{
    const char* caso;
    // Makes the one call that has to raise. Both containers are passed to each case, which uses
    // the one it needs or neither.
    std::function<void(TJSONObject&, TJSONArray&)> faz;
    const char* mensagem;
};

TEST(JSONAcesso, ErrorTextsOfTheAccessors)
{
    TJSONObject o(u"{\"s\":\"x\",\"o\":{},\"a\":[]}"_s);
    TJSONArray a(u"[\"x\",{}]"_s);
    // The texts are compared to the last character, including their irregular details: opt says
    // "Null key" without a full stop and put says it with one, and the array's object accessor
    // adds the class it found, here _String.
    const MensagemAcesso casos[] = {
        {"get", [](TJSONObject& ob, TJSONArray&) { ob.get(u"falta"_s); },
         "TJSONObject[\"falta\"] not found."},
        {"boolean", [](TJSONObject& ob, TJSONArray&) { ob.getBoolean(u"s"_s); },
         "TJSONObject[\"s\"] is not a Boolean."},
        {"double", [](TJSONObject& ob, TJSONArray&) { ob.getDouble(u"o"_s); },
         "TJSONObject[\"o\"] is not a number."},
        {"array", [](TJSONObject& ob, TJSONArray&) { ob.getJSONArray(u"falta"_s); },
         "TJSONObject[\"falta\"] is not a TJSONArray."},
        {"object", [](TJSONObject& ob, TJSONArray&) { ob.getJSONObject(u"a"_s); },
         "TJSONObject[\"a\"] is not a TJSONObject."},
        {"null key", [](TJSONObject& ob, TJSONArray&) { ob.opt(QString()); }, "Null key"},
        {"put null key", [](TJSONObject& ob, TJSONArray&) { ob.put(QString(), 1); }, "Null key."},
        {"array get", [](TJSONObject&, TJSONArray& ar) { ar.get(5); }, "TJSONArray[5] not found."},
        {"array boolean", [](TJSONObject&, TJSONArray& ar) { ar.getBoolean(0); },
         "TJSONArray[0] not a Boolean."},
        {"array double", [](TJSONObject&, TJSONArray& ar) { ar.getDouble(1); },
         "TJSONArray[1] is not a number."},
        {"array array", [](TJSONObject&, TJSONArray& ar) { ar.getJSONArray(0); },
         "TJSONArray[0] is not a TJSONArray."},
        {"array object", [](TJSONObject&, TJSONArray& ar) { ar.getJSONObject(0); },
         "TJSONArray[0] is not a TJSONObject is _String"},
        {"array put", [](TJSONObject&, TJSONArray& ar) { ar.put(-1, new _Integer(1)); },
         "TJSONArray[-1] not found."},
        {"array put nil", [](TJSONObject&, TJSONArray& ar) { ar.put(1, nullptr); }, ""},
        {"clone array", [](TJSONObject&, TJSONArray& ar) { delete ar.Clone(); }, "Rotina Não Implementada"},
        {"clone null", [](TJSONObject&, TJSONArray&) { TJSONObject::Null()->Clone(); },
         "Rotina Não Implementada"},
        {"assignTo",
         [](TJSONObject& ob, TJSONArray&) {
             TJSONObject d;
             ob.assignTo(d);
         },
         "Rotina Não Implementada"},
        {"radix 8", [](TJSONObject&, TJSONArray&) { _Integer::parseInt(u"07"_s, 8); },
         "Rotina Não Implementada"},
    };
    // One pair of containers serves the whole table, so a case that changed them would affect the
    // later ones. A case that raises nothing is reported by its label and the loop goes on.
    for (const auto& c : casos) {
        try {
            c.faz(o, a);
            ADD_FAILURE() << c.caso << ": nothing raised";
        } catch (const vcl::Exception& e) {
            EXPECT_EQ(e.Message().toStdString(), c.mensagem) << c.caso;
        }
    }
}

TEST(JSONAcesso, SharedValuesAreNeverReleased)
{
    // a boolean of its own is not one the accessors know
    TJSONObject o;
    // The accessor recognises the shared true and false objects, not a boolean with an equal
    // value. Code that stores booleans has to take them from valueOf, as the next put does.
    o.put(u"b"_s, new _Boolean(true));
    EXPECT_THROW(o.getBoolean(u"b"_s), ClassCastException);
    o.put(u"b"_s, _Boolean::valueOf(true));
    EXPECT_TRUE(o.getBoolean(u"b"_s));
    EXPECT_EQ(_Boolean::valueOf(false), _Boolean::_FALSE());

    // replacing and removing a shared value leaves it whole for later reads
    o.put(u"b"_s, 1);
    // By now b holds the plain value 1, since the put above displaced the shared true. remove
    // hands the value back to its caller, who has to release it.
    release(o.remove(u"b"_s));
    {
        // The inner scope destroys an array holding the shared true, false and null. The reads
        // after the brace then show that they outlived it.
        TJSONArray a(u"[true,false,null]"_s);
        EXPECT_EQ(a.opt(0), _Boolean::_TRUE());
        EXPECT_EQ(a.opt(2), TJSONObject::Null());
    }
    EXPECT_TRUE(TJSONArray(u"[true]"_s).getBoolean(0));
    EXPECT_EQ(_Boolean::_TRUE()->toString(), u"true"_s);

    // padding with empty elements, replacing inside
    TJSONArray p;
    // Storing at index 2 of an empty array fills indexes 0 and 1 with empty elements, written as
    // null. Putting at index 0 afterwards replaces the padding and does not shift the rest.
    p.put(2, new _String(u"c"_s));
    EXPECT_EQ(p.toString(), u"[null,null,\"c\"]"_s);
    p.put(0, new _Integer(1));
    EXPECT_EQ(p.join(u";"_s), u"1;null;\"c\""_s);
}

TEST(JSONAcesso, ObjectsMadeFromOthers)
{
    TJSONObject o(u"{\"a\":1,\"b\":\"x\",\"c\":true}"_s);
    // The new object follows the order of the key list, not of the source, and passes over falta,
    // which the source lacks.
    TJSONObject parte(o, {u"c"_s, u"falta"_s, u"a"_s});
    EXPECT_EQ(parte.toString(), u"{\"c\":true,\"a\":1}"_s);

    // The first accumulate finds a plain 1 and wraps it with the 2 into an array, the second
    // appends 3 to that array, and a key not yet present gets its value plain, without an array.
    o.accumulate(u"a"_s, new _Integer(2));
    o.accumulate(u"a"_s, new _Integer(3));
    o.accumulate(u"z"_s, new _Integer(4));
    EXPECT_EQ(o.toString(), u"{\"a\":[1,2,3],\"b\":\"x\",\"c\":true,\"z\":4}"_s);

    std::unique_ptr<TJSONArray> nomes(o.names());
    ASSERT_TRUE(nomes);
    EXPECT_EQ(nomes->toString(), u"[\"a\",\"b\",\"c\",\"z\"]"_s);
    // The new array holds the same element objects as o. Its list is emptied before the smart
    // pointer destroys it, or the elements would be released twice.
    std::unique_ptr<TJSONArray> valores(o.toJSONArray(nomes.get()));
    EXPECT_EQ(valores->length(), 4);
    valores->myArrayList.clear(); // the values are o's

    std::unique_ptr<TZAbstractObject> copia(o.Clone());
    EXPECT_EQ(copia->toString(), o.toString());

    TJSONArray elementos(u"[1,2]"_s);
    TJSONArray chaves(u"[\"x\",\"y\",\"w\"]"_s);
    // Names and elements are paired by index. The third name, w, has no element and yields no
    // member.
    std::unique_ptr<TJSONObject> junto(elementos.toJSONObject(&chaves));
    EXPECT_EQ(junto->toString(), u"{\"x\":1,\"y\":2}"_s);
    junto->myHashMap.clear(); // the values are the array's
}

TEST(JSONTokenizador, StepsThroughTheText)
{
    JSONTokener x(u"ab cd;ef"_s);
    EXPECT_EQ(x.next(u'a'), u'a');
    // The mismatch is found after b has been read, so b is gone: nextTo continues behind it and
    // returns "cd" with the leading blank trimmed, stopping in front of the semicolon.
    EXPECT_THROW(x.next('z'), ParseException);
    EXPECT_EQ(x.nextTo(u';'), u"cd"_s);
    EXPECT_EQ(x.next(), u';');
    // Searching for an absent character returns the zero character and leaves the cursor where it
    // was, which is why the next two characters are still "ef".
    EXPECT_EQ(x.skipTo(u'q'), QChar(0));
    EXPECT_EQ(x.next(2), u"ef"_s);
    EXPECT_EQ(x.next(), QChar(0));
    EXPECT_THROW(x.next(1), ParseException);
    JSONTokener y(u"ab cd;ef"_s);
    y.skipPast(u"b "_s);
    // The cursor stands on c, the fourth character, counted from one. A text that is not found
    // moves it behind the end instead: eight characters give position 9.
    EXPECT_EQ(y.position(), 4);
    y.skipPast(u"zz"_s);
    EXPECT_EQ(y.position(), 9);
    // A plus sign turns into a blank and %41 into A, while a percent sign without two hexadecimal
    // digits is left as it stands.
    EXPECT_EQ(JSONTokener::unescape(u"a+b%41%zz"_s), u"a bA%zz"_s);
    EXPECT_EQ(JSONTokener::dehexchar(u'f'), 15);
    EXPECT_EQ(JSONTokener::dehexchar(u'g'), -1);
    EXPECT_EQ(_Integer::parseInt(u"$ff"_s, 16), 255);
    EXPECT_EQ(_Integer::parseInt(u"0x10"_s, 16), 16);
    // An unsupported radix is treated in two ways: radix 3 answers 0, whereas radix 8 raises the
    // not-implemented error that the accessor table checks.
    EXPECT_EQ(_Integer::parseInt(u"12"_s, 3), 0);
    EXPECT_EQ(_Integer::toHexString(u'\n'), u"0A"_s);
}

TEST(TextoAuxiliar, HexadecimalAndAccents)
{
    EXPECT_EQ(TFMXUtils::HexToString(u"414243"_s), u"BC"_s);
    EXPECT_EQ(TFMXUtils::StringToHex(u"AB\n"_s), u"41420A"_s);
    EXPECT_EQ(TFMXUtils::RemoveAcento(u"Ação São João"_s), u"Acao Sao Joao"_s);
    // A character with no plain counterpart becomes a question mark, while blanks are kept.
    EXPECT_EQ(TFMXUtils::RemoveAcento(u"€ ÇÃ"_s), u"? CA"_s);
    EXPECT_EQ(TFMXUtils::ReplaceCommaText(u"\"a\",\"b\""_s), u"a,b"_s);
    // An escape cut off before its digits is dropped without an error. Four characters that are
    // present but not hexadecimal raise the conversion error.
    EXPECT_EQ(TFMXUtils::ReplaceHexToString(u"x\\u"_s), u"x"_s);
    EXPECT_THROW(TFMXUtils::ReplaceHexToString(u"\\uzz00"_s), vcl::EConvertError);
}

} // namespace

namespace {

TEST(JSONLeitura, RefusesNestingDeeperThanItReadsSafely)
{
    const int n = JSONTokener::kProfundidadeMaxima;
    // Exactly the permitted depth: n opening brackets followed by n closing ones. It must still be
    // read, and written back as the same text.
    const QString fundo = QString(n, u'[') + QString(n, u']');
    EXPECT_EQ(TJSONArray(fundo).toString(), fundo);
    try {
        TJSONArray a(QString(100000, u'['));
        FAIL() << "read";
    } catch (const ParseException& e) {
        // Just the start is compared, because the message goes on with the position and the entire
        // input of 100000 brackets. The failure output is cut to 60 characters for the same
        // reason.
        EXPECT_TRUE(e.Message().startsWith(u"Nesting too deep. at character "_s))
            << e.Message().left(60).toStdString();
    }
    EXPECT_THROW(TJSONObject(u"{\"a\":"_s + QString(n, u'[')), ParseException);
}

} // namespace
