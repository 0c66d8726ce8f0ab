#pragma once
// Hints: a control with a hint shows it after the pointer has rested on it for 500 ms and hides
// it 2500 ms later or when the pointer leaves. Qt's own tooltip timing is replaced, because its
// coarse timers drift; no control without a hint here shows one.

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class THints : public QObject {
    Q_OBJECT

public:
    explicit THints(QObject* Parent = nullptr);

    static constexpr int ShowDelay = 500;
    static constexpr int HideDelay = 2500;

    void SetHint(QWidget* Control, const QString& Text);
    QString Hint(const QWidget* Control) const;
    // The control whose hint is showing, or null.
    QWidget* Showing() const { return Shown; }

    // The two timer steps, public so that tests can drive them.
    void ShowPending();
    void HidePending();
    QTimer ShowTimer;
    QTimer HideTimer;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Rest(QWidget* Control, QPoint GlobalPos);
    void Cancel();
    void Hide();

    QHash<const QWidget*, QString> Texts;
    QPointer<QWidget> Under;
    QPointer<QWidget> Shown;
    QPoint Pos;
    bool Expired = false;
};
