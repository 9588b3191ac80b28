// The serial port over a pseudo-terminal pair: packets framed by a start and a stop string arrive
// whole however the device splits its writes, noise between packets is dropped, the speed and stop bits
// reach the device, and a port that is not there is refused with its name.

#include "platform/serial/ComPort.h"
#include "tests/support/serial/PseudoTerminal.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <termios.h>

using namespace serial;

namespace {

void ensureApplication()
{
    if (!QApplication::instance()) {
        static int argc = 1;
        static char name[] = "test_comport";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
}

class ComPort : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureApplication();
        porta.Port = QString::fromStdString(pty.SlavePath());
        porta.BaudRate = br2400;
        porta.DataBits = dbSeven;
        pacotes.SetComPort(&porta);
        pacotes.StartString = QStringLiteral("\x02<");
        pacotes.StopString = QStringLiteral(":\x03");
        pacotes.OnPacket = [this](QObject*, const QString& p) { recebidos << p; };
    }
    // Waits until the count of packets is reached (or a second has gone by).
    void espera(int n)
    {
        for (int i = 0; i < 100 && recebidos.size() < n; ++i)
            QTest::qWait(10);
    }

    testsupport::PseudoTerminal pty;
    TComPort porta;
    TComDataPacket pacotes;
    QStringList recebidos;
};

TEST_F(ComPort, PacketsArriveWholeHoweverTheDeviceSplitsThem)
{
    int abertas = 0, fechadas = 0;
    porta.AfterOpen = [&] { ++abertas; };
    porta.AfterClose = [&] { ++fechadas; };
    porta.Open();
    ASSERT_TRUE(porta.Connected());
    EXPECT_EQ(abertas, 1);
    const std::string linha = "23700015<0000012345>0123456789:";
    // in one write, with noise before it
    pty.Envia("lixo\x02<" + linha + ":\x03");
    espera(1);
    // split inside the start string, inside the line and inside the stop string
    pty.Envia("\x02");
    QTest::qWait(30);
    pty.Envia("<2370");
    QTest::qWait(30);
    pty.Envia("0015<000001");
    QTest::qWait(30);
    pty.Envia("2345>0123456789::");
    QTest::qWait(30);
    pty.Envia("\x03");
    espera(2);
    // two packets in one write
    pty.Envia("\x02<A:\x03\x02<B:\x03");
    espera(4);
    EXPECT_EQ(recebidos, (QStringList{QString::fromStdString(linha), QString::fromStdString(linha),
                                      QStringLiteral("A"), QStringLiteral("B")}));
    porta.Close();
    EXPECT_FALSE(porta.Connected());
    EXPECT_EQ(fechadas, 1);
}

TEST_F(ComPort, TheSettingsReachTheDevice)
{
    porta.StopBits = sbTwoStopBits;
    porta.Parity = prEven;
    porta.Open();
    // the slave's line settings as the port left them
    termios t{};
    const int fd = ::open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(tcgetattr(fd, &t), 0);
    ::close(fd);
    EXPECT_EQ(cfgetispeed(&t), speed_t(B2400));
    // a pseudo-terminal keeps eight bits without parity whatever it is told
    EXPECT_TRUE(t.c_cflag & CSTOPB);
}

TEST_F(ComPort, APortThatIsNotThereIsRefusedByName)
{
    porta.Port = QStringLiteral("/dev/nao-existe-fv");
    try {
        porta.Open();
        FAIL() << "opened";
    } catch (const EComPort& e) {
        EXPECT_NE(std::string(e.what()).find("/dev/nao-existe-fv"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(porta.Connected());
    // a bare name stands for a device under /dev
    EXPECT_EQ(TComPort::SystemLocation(QStringLiteral("ttyS0")), QStringLiteral("/dev/ttyS0"));
}

// A packet that never ends is dropped once it outgrows the buffer, and the next one is whole.
TEST_F(ComPort, ALineThatNeverEndsIsDropped)
{
    pacotes.MaxBufferSize = 16;
    pacotes.Recebe(QByteArray("\x02<") + QByteArray(40, '9'));
    pacotes.Recebe(QByteArray("\x02<12:\x03"));
    EXPECT_EQ(recebidos, QStringList{QStringLiteral("12")});
}

} // namespace
