#pragma once
// Comparing a report's text dump with its golden file; FV_UPDATE_GOLDEN=1 writes the file instead.

#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>

namespace reporttest {

inline void expectGoldenFile(const QString& dump, const QString& path)
{
    QFile f(path);
    if (qEnvironmentVariableIsSet("FV_UPDATE_GOLDEN")) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(dump.toUtf8());
        return;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    const QString want = QString::fromUtf8(f.readAll());
    const QStringList a = dump.split(QLatin1Char('\n')), b = want.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
        ASSERT_EQ(a[i].toStdString(), b[i].toStdString()) << path.toStdString() << " line " << i + 1;
    }
    EXPECT_EQ(a.size(), b.size()) << path.toStdString();
}

} // namespace reporttest
