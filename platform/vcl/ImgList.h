#pragma once
// Image lists and timers: the non-visual helpers that forms own.

#include "platform/vcl/Component.h"

#include <QIcon>
#include <QPixmap>
#include <QTimer>

namespace vcl {

class TImageList : public TNonVisualComponent
{
    Q_OBJECT
public:
    TImageList(TComponent* owner, const QString& name, int width = 16, int height = 16);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Count() const { return int(images_.size()); }
    // Returns the index of the new image; images of another size are scaled to the list's.
    int Add(const QPixmap& image);
    void Delete(int index);
    void Clear() { images_.clear(); }
    QPixmap GetBitmap(int index) const;
    QIcon GetIcon(int index) const;

private:
    int width_;
    int height_;
    QList<QPixmap> images_;
};

class TTimer : public TNonVisualComponent
{
    Q_OBJECT
public:
    TTimer(TComponent* owner, const QString& name);

    TNotifyEvent OnTimer;
    int Interval() const { return timer_.interval(); }
    void SetInterval(int ms);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool e);

private:
    void Restart();
    QTimer timer_;
    bool enabled_ = true;
};

} // namespace vcl
