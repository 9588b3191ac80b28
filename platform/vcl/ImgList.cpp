#include "platform/vcl/ImgList.h"

#include "platform/vcl/Guard.h"

namespace vcl {

TImageList::TImageList(TComponent* owner, const QString& name, int width, int height)
    : TNonVisualComponent(owner, name), width_(width), height_(height)
{
}

int TImageList::Add(const QPixmap& image)
{
    QPixmap p = image;
    if (!p.isNull() && p.size() != QSize(width_, height_))
        p = p.scaled(width_, height_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    images_.append(p);
    return int(images_.size()) - 1;
}

void TImageList::Delete(int index)
{
    if (index >= 0 && index < images_.size()) images_.removeAt(index);
}

QPixmap TImageList::GetBitmap(int index) const
{
    return index >= 0 && index < images_.size() ? images_.at(index) : QPixmap();
}

QIcon TImageList::GetIcon(int index) const
{
    QPixmap p = GetBitmap(index);
    return p.isNull() ? QIcon() : QIcon(p);
}

TTimer::TTimer(TComponent* owner, const QString& name) : TNonVisualComponent(owner, name)
{
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (OnTimer) Guard(this, [this] { OnTimer(this); });
    });
    Restart();
}

void TTimer::SetInterval(int ms)
{
    timer_.setInterval(ms);
    Restart();
}

void TTimer::SetEnabled(bool e)
{
    enabled_ = e;
    Restart();
}

void TTimer::Restart()
{
    if (enabled_ && timer_.interval() > 0)
        timer_.start();
    else
        timer_.stop();
}

} // namespace vcl
