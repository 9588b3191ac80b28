#include "src/slipengine/boleto/Logotipos.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace slip {

namespace {

struct Marca
{
    const char* nome;  // the component stem
    const char* texto; // what the box reads
    QRgb cor;
};

constexpr Marca kMarcas[] = {
    {"Santander", "Santander", 0xffec0000},
    {"Original", "Original", 0xff00a651},
    {"Fibra", "Fibra", 0xff00529b},
    {"ABC", "ABC", 0xff1a3668},
    {"QI", "QI", 0xff6b2c91},
    {"Itau", "Itaú", 0xffec7000},
    {"Real", "Real", 0xff00864b},
    {"HSBC", "HSBC", 0xffdb0011},
    {"UY3", "UY3", 0xff1565c0},
    {"Industrial", "Industrial", 0xff0d3b66},
    {"Pine", "Pine", 0xff2e7d32},
    {"Voiter", "Voiter", 0xff263238},
    {"Daycoval", "Daycoval", 0xff003b71},
    {"Sicredi", "Sicredi", 0xff3fa110},
    {"Sicoob", "Sicoob", 0xff00695c},
    {"Caixa", "CAIXA", 0xff005ca9},
    {"Banestes", "Banestes", 0xff00458a},
};

// Four picture pixels to a layout unit, so that the mark stays sharp on paper.
constexpr int kEscala = 4;

QImage desenhar(const Marca& m)
{
    // The HSBC mark is drawn at its own size (108 x 27 units); the others fill the 136 x 32 box.
    const bool hsbc = QLatin1String(m.nome) == QLatin1String("HSBC");
    const int w = (hsbc ? 108 : 136) * kEscala, h = (hsbc ? 27 : 32) * kEscala;
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath caixa;
    const QRectF r(kEscala, kEscala, w - 2 * kEscala, h - 2 * kEscala);
    caixa.addRoundedRect(r, h * 0.18, h * 0.18);
    p.fillPath(caixa, QColor::fromRgb(m.cor));
    // The HSBC mark leaves the middle of the box to the bank's name, which the delivery receipt
    // prints over it: a white lozenge on the left, the short name on the right.
    QRectF areaTexto = r;
    if (hsbc) {
        const double cy = r.center().y(), a = r.height() * 0.32, x0 = r.left() + r.width() * 0.06;
        QPainterPath losango;
        losango.moveTo(x0, cy);
        losango.lineTo(x0 + a, cy - a);
        losango.lineTo(x0 + 2 * a, cy);
        losango.lineTo(x0 + a, cy + a);
        losango.closeSubpath();
        p.fillPath(losango, Qt::white);
        areaTexto = QRectF(r.left() + r.width() * 0.64, r.top(), r.width() * 0.33, r.height());
    }
    QFont f(QStringLiteral("Liberation Sans"));
    f.setBold(true);
    f.setPixelSize(int(h * 0.55));
    const QString texto = QString::fromUtf8(m.texto);
    const double largura = QFontMetricsF(f).horizontalAdvance(texto);
    if (largura > areaTexto.width() * 0.86)
        f.setPixelSize(int(f.pixelSize() * areaTexto.width() * 0.86 / largura));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(areaTexto, Qt::AlignCenter, texto);
    return img;
}

} // namespace

QStringList NomesLogotipos()
{
    QStringList nomes;
    for (const Marca& m : kMarcas)
        nomes << QString::fromLatin1(m.nome);
    return nomes;
}

QImage Logotipo(const QString& ANome)
{
    static QHash<QString, QImage> feitos;
    auto it = feitos.constFind(ANome);
    if (it != feitos.constEnd()) return *it;
    for (const Marca& m : kMarcas) {
        if (ANome == QLatin1String(m.nome)) return *feitos.insert(ANome, desenhar(m));
    }
    return {};
}

} // namespace slip
