// INI files as the translation files come: encodings, comments, letter case, repeated names.

#include "platform/lang/IniFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using lang::TMemIniFile;

TEST(IniFile, ReadsSectionsAndValuesAsTheFileWritesThem)
{
    TMemIniFile ini;
    ini.LoadFromBytes("chave=antes de qualquer seção\r\n"
                      "; um comentário\r\n"
                      "[Portuguese]\r\n"
                      "  scxGridGroupByBox = Arraste um cabeçalho aqui \r\n"
                      "Filtro=a=b\r\n"
                      "linha sem valor\r\n"
                      "FILTRO=repetida\r\n"
                      "\r\n"
                      "[English]\n"
                      "scxGridGroupByBox=Drag a column header here\n"
                      "[portuguese]\n"
                      "Novo=acrescentada\n");
    EXPECT_EQ(ini.Sections(), QStringList({"Portuguese", "English"}));
    EXPECT_EQ(ini.ReadString("PORTUGUESE", "scxgridgroupbybox"), " Arraste um cabeçalho aqui");
    EXPECT_EQ(ini.ReadString("Portuguese", "Filtro"), "a=b");
    EXPECT_EQ(ini.ReadSection("Portuguese"), QStringList({"scxGridGroupByBox", "Filtro", "Novo"}));
    EXPECT_EQ(ini.ReadString("English", "Filtro", "padrão"), "padrão");
    EXPECT_FALSE(ini.ValueExists("Nenhuma", "chave"));
    EXPECT_EQ(ini.ReadString("", "chave"), "");
}

TEST(IniFile, DecodesEveryEncodingTheFilesComeIn)
{
    struct Case
    {
        const char* what;
        QByteArray bytes;
    };
    const QString expected = QString::fromUtf8("Informação – €");
    QByteArray utf16le("\xFF\xFE", 2);
    for (QChar c : expected) {
        utf16le.append(char(c.unicode() & 0xFF));
        utf16le.append(char(c.unicode() >> 8));
    }
    const Case cases[] = {
        {"UTF-8", expected.toUtf8()},
        {"UTF-8 with its mark", QByteArray("\xEF\xBB\xBF") + expected.toUtf8()},
        {"UTF-16 with its mark", utf16le},
        {"Windows Latin", QByteArray("Informa\xE7\xE3o \x96 \x80")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TMemIniFile::DecodeText(c.bytes), expected) << c.what;
}

TEST(IniFile, AMissingFileIsEmptyAndNoError)
{
    TMemIniFile ini;
    QTemporaryDir dir;
    EXPECT_FALSE(ini.LoadFromFile(dir.filePath("nada.ini")));
    EXPECT_TRUE(ini.Sections().isEmpty());
    EXPECT_EQ(ini.ReadInteger("a", "b", 7), 7);
}
