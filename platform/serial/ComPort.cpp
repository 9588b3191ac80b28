#include "platform/serial/ComPort.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSerialPort>
#include <QSerialPortInfo>

namespace serial {

namespace {

QSerialPort::DataBits bitsDados(TDataBits d)
{
    switch (d) {
    case dbFive:
        return QSerialPort::Data5;
    case dbSix:
        return QSerialPort::Data6;
    case dbSeven:
        return QSerialPort::Data7;
    case dbEight:
        break;
    }
    return QSerialPort::Data8;
}

QSerialPort::StopBits bitsParada(TStopBits s)
{
    switch (s) {
    case sbOneStopBit:
        return QSerialPort::OneStop;
    case sbOne5StopBits:
        return QSerialPort::OneAndHalfStop;
    case sbTwoStopBits:
        break;
    }
    return QSerialPort::TwoStop;
}

QSerialPort::Parity paridade(TParityBits p)
{
    switch (p) {
    case prNone:
        return QSerialPort::NoParity;
    case prOdd:
        return QSerialPort::OddParity;
    case prEven:
        return QSerialPort::EvenParity;
    case prMark:
        return QSerialPort::MarkParity;
    case prSpace:
        break;
    }
    return QSerialPort::SpaceParity;
}

QSerialPort::FlowControl fluxo(TFlowControl f)
{
    switch (f) {
    case fcHardware:
        return QSerialPort::HardwareControl;
    case fcSoftware:
        return QSerialPort::SoftwareControl;
    case fcNone:
    case fcCustom:
        break;
    }
    return QSerialPort::NoFlowControl;
}

} // namespace

int BaudRateValue(TBaudRate b)
{
    static const int valores[] = {0,    110,   300,   600,   1200,  2400,  4800,
                                  9600, 14400, 19200, 38400, 56000, 57600, 115200};
    return valores[b];
}

TComPort::TComPort(QObject* owner) : QObject(owner)
{
}

TComPort::~TComPort()
{
    if (porta_ && porta_->isOpen()) porta_->close();
}

QString TComPort::SystemLocation(const QString& name)
{
    if (name.startsWith(u'/')) return name;
    return QStringLiteral("/dev/") + name;
}

void TComPort::Open()
{
    if (Connected()) return;
    porta_ = std::make_unique<QSerialPort>();
    porta_->setPortName(SystemLocation(Port));
    // set before opening, so that the port opens with them: a terminal that keeps only some of
    // them (a pseudo-terminal keeps eight bits without parity) is still a port
    porta_->setBaudRate(BaudRate == brCustom ? CustomBaudRate : BaudRateValue(BaudRate));
    porta_->setDataBits(bitsDados(DataBits));
    porta_->setStopBits(bitsParada(StopBits));
    porta_->setParity(paridade(Parity));
    porta_->setFlowControl(fluxo(FlowControl));
    if (!porta_->open(QIODevice::ReadWrite)) {
        const QString erro = porta_->errorString();
        porta_.reset();
        throw EComPort(QStringLiteral("Não foi possível abrir a porta %1: %2").arg(Port, erro));
    }
    connect(porta_.get(), &QSerialPort::readyRead, this, &TComPort::Le);
    if (AfterOpen) AfterOpen();
}

void TComPort::Close()
{
    if (!porta_) return;
    porta_->close();
    porta_.reset();
    if (AfterClose) AfterClose();
}

bool TComPort::Connected() const
{
    return porta_ && porta_->isOpen();
}

void TComPort::WriteStr(const QByteArray& data)
{
    if (!Connected()) throw EComPort(QStringLiteral("A porta %1 não está aberta").arg(Port));
    porta_->write(data);
    porta_->flush();
}

void TComPort::Le()
{
    if (!porta_) return;
    const QByteArray dados = porta_->readAll();
    if (!dados.isEmpty() && OnRxBuf) OnRxBuf(dados);
}

bool TComPort::ShowSetupDialog(QWidget* parent)
{
    QDialog d(parent);
    d.setObjectName(QStringLiteral("ComPortSetup"));
    d.setWindowTitle(QStringLiteral("Configuração da Porta"));
    auto* forma = new QFormLayout(&d);
    auto* porta = new QComboBox(&d);
    porta->setObjectName(QStringLiteral("Porta"));
    porta->setEditable(true);
    for (const QSerialPortInfo& i : QSerialPortInfo::availablePorts())
        porta->addItem(i.portName());
    porta->setCurrentText(Port);
    auto lista = [&](const char* nome, const QStringList& itens, int atual) {
        auto* c = new QComboBox(&d);
        c->setObjectName(QString::fromLatin1(nome));
        c->addItems(itens);
        c->setCurrentIndex(atual);
        return c;
    };
    QStringList velocidades{QStringLiteral("Outra")};
    for (int b = br110; b <= br115200; ++b)
        velocidades << QString::number(BaudRateValue(TBaudRate(b)));
    auto* velocidade = lista("Velocidade", velocidades, BaudRate);
    auto* dados =
        lista("BitsDados",
              {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")}, DataBits);
    auto* parada =
        lista("BitsParada", {QStringLiteral("1"), QStringLiteral("1,5"), QStringLiteral("2")}, StopBits);
    auto* paridadeBox = lista("Paridade",
                              {QStringLiteral("Nenhuma"), QStringLiteral("Ímpar"), QStringLiteral("Par"),
                               QStringLiteral("Marca"), QStringLiteral("Espaço")},
                              Parity);
    auto* fluxoBox = lista("ControleFluxo",
                           {QStringLiteral("Nenhum"), QStringLiteral("Hardware"), QStringLiteral("Software")},
                           FlowControl == fcCustom ? fcNone : FlowControl);
    forma->addRow(QStringLiteral("&Porta"), porta);
    forma->addRow(QStringLiteral("&Velocidade"), velocidade);
    forma->addRow(QStringLiteral("Bits de &dados"), dados);
    forma->addRow(QStringLiteral("Bits de p&arada"), parada);
    forma->addRow(QStringLiteral("P&aridade"), paridadeBox);
    forma->addRow(QStringLiteral("&Controle de fluxo"), fluxoBox);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(botoes, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    forma->addRow(botoes);
    if (d.exec() != QDialog::Accepted) return false;
    Port = porta->currentText().trimmed();
    BaudRate = TBaudRate(velocidade->currentIndex());
    DataBits = TDataBits(dados->currentIndex());
    StopBits = TStopBits(parada->currentIndex());
    Parity = TParityBits(paridadeBox->currentIndex());
    FlowControl = TFlowControl(fluxoBox->currentIndex());
    return true;
}

TComDataPacket::TComDataPacket(QObject* owner) : QObject(owner)
{
}

void TComDataPacket::SetComPort(TComPort* port)
{
    if (port_) port_->OnRxBuf = nullptr;
    port_ = port;
    if (port_) port_->OnRxBuf = [this](const QByteArray& d) { Recebe(d); };
}

void TComDataPacket::ResetBuffer()
{
    buffer_.clear();
    dentro_ = false;
}

void TComDataPacket::Recebe(const QByteArray& data)
{
    const QByteArray inicio = StartString.toLatin1();
    const QByteArray fim = StopString.toLatin1();
    buffer_ += data;
    for (;;) {
        if (!dentro_) {
            if (inicio.isEmpty()) {
                dentro_ = true;
            } else {
                const qsizetype i = buffer_.indexOf(inicio);
                if (i < 0) {
                    // keep only what may still be the beginning of a start string
                    buffer_ = buffer_.right(qMin<qsizetype>(buffer_.size(), inicio.size() - 1));
                    return;
                }
                buffer_.remove(0, i + inicio.size());
                dentro_ = true;
            }
        }
        const qsizetype f = fim.isEmpty() ? -1 : buffer_.indexOf(fim);
        // a start met before the stop begins the packet again
        if (!inicio.isEmpty()) {
            const qsizetype outro = buffer_.indexOf(inicio);
            if (outro >= 0 && (f < 0 || outro < f)) {
                buffer_.remove(0, outro + inicio.size());
                continue;
            }
        }
        if (f < 0) {
            if (buffer_.size() > MaxBufferSize) ResetBuffer();
            return;
        }
        const QString pacote = QString::fromLatin1(buffer_.left(f));
        buffer_.remove(0, f + fim.size());
        dentro_ = false;
        if (OnPacket) OnPacket(this, pacote);
    }
}

} // namespace serial
