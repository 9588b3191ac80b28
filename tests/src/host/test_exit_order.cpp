// Programs end with 0 whatever they free as they end, and in whatever order: forms freed from a
// static object's destructor after main has returned, and the plug-in's forms when a host unloads it
// without LibExit or leaves it to the end of the process.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(ExitOrder, ProgramsEndWithZeroWhateverTheyFreeLast)
{
    struct Caso
    {
        const char* program; // the variable holding its path
        QStringList arguments;
    };
    for (const Caso& c : {Caso{"FV_PROBE_FORMS", {}}, Caso{"FV_PROBE_PLUGIN", {}},
                          Caso{"FV_PROBE_PLUGIN", {QStringLiteral("unload")}}}) {
        SCOPED_TRACE(std::string(c.program) + " " + c.arguments.join(' ').toStdString());
        const QString program = qEnvironmentVariable(c.program);
        ASSERT_FALSE(program.isEmpty()) << c.program << " is not set";
        QProcess p;
        p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        p.start(program, c.arguments);
        ASSERT_TRUE(p.waitForFinished(120000)) << "did not end within two minutes";
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << err.toStdString();
        EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    }
}

} // namespace
