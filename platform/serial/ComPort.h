#pragma once
// A serial port in the words of the serial component the readers were written for: a port named as
// the workstation names it ("COM2", "/dev/ttyUSB0", or the path of any terminal device), its speed,
// data bits, stop bits, parity and flow control, opened and closed with events after each; and a
// packet splitter that hands on the text between a start and a stop string as one packet.
//
// The port reads through the event loop of the thread that owns it (QSerialPort's notifier), so a
// packet's handler runs on the user-interface thread, as the screens expect.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

class QSerialPort;
class QWidget;

namespace serial {

enum TBaudRate
{
    brCustom,
    br110,
    br300,
    br600,
    br1200,
    br2400,
    br4800,
    br9600,
    br14400,
    br19200,
    br38400,
    br56000,
    br57600,
    br115200
};

enum TDataBits
{
    dbFive,
    dbSix,
    dbSeven,
    dbEight
};

enum TStopBits
{
    sbOneStopBit,
    sbOne5StopBits,
    sbTwoStopBits
};

enum TParityBits
{
    prNone,
    prOdd,
    prEven,
    prMark,
    prSpace
};

enum TFlowControl
{
    fcNone,
    fcHardware,
    fcSoftware,
    fcCustom
};

// The bits per second of a speed, 0 for brCustom.
int BaudRateValue(TBaudRate b);

class EComPort : public std::runtime_error
{
public:
    explicit EComPort(const QString& m) : std::runtime_error(m.toStdString()) {}
};

class TComPort : public QObject
{
    Q_OBJECT
public:
    explicit TComPort(QObject* owner = nullptr);
    ~TComPort() override;

    QString Port = QStringLiteral("COM1");
    TBaudRate BaudRate = br9600;
    int CustomBaudRate = 9600; // with brCustom
    TDataBits DataBits = dbEight;
    TStopBits StopBits = sbOneStopBit;
    TParityBits Parity = prNone;
    TFlowControl FlowControl = fcNone;

    // Opens the port with the settings above; EComPort naming the port when it cannot be opened.
    void Open();
    void Close();
    bool Connected() const;
    // Writes the bytes as they are (Latin-1 text); EComPort when the port is closed.
    void WriteStr(const QByteArray& data);

    std::function<void()> AfterOpen, AfterClose;
    // Every chunk read, as it arrives.
    std::function<void(const QByteArray&)> OnRxBuf;

    // The port's own setup dialog: the port (the workstation's ports offered, any name typed), the
    // speed and the framing; OK keeps the choice. False when the user cancelled.
    bool ShowSetupDialog(QWidget* parent = nullptr);

    // The device path a port name stands for: a path as it is, a bare name under /dev.
    static QString SystemLocation(const QString& name);

private:
    void Le();
    std::unique_ptr<QSerialPort> porta_;
};

// Splits what a port reads into packets: the text after StartString up to StopString, both
// excluded; bytes before a start are dropped, and a start met inside a packet begins it again.
// With an empty StartString a packet begins right after the last stop.
class TComDataPacket : public QObject
{
    Q_OBJECT
public:
    explicit TComDataPacket(QObject* owner = nullptr);

    void SetComPort(TComPort* port);
    TComPort* ComPort() const { return port_; }
    QString StartString;
    QString StopString;
    // The longest packet kept; a longer one is dropped whole (a line noise never ends).
    int MaxBufferSize = 1024;

    std::function<void(QObject* Sender, const QString& Packet)> OnPacket;

    // Feeds bytes as the port would (the port calls it); for callers that read themselves too.
    void Recebe(const QByteArray& data);
    // Drops what is waiting for its stop string.
    void ResetBuffer();

private:
    TComPort* port_ = nullptr;
    QByteArray buffer_;
    bool dentro_ = false;
};

} // namespace serial
