#pragma once
// Hints: a control with a hint shows it 500 ms after the pointer entered it, however the pointer
// moves inside, and hides it 2500 ms after it opened or at once when the pointer leaves. Qt's own
// tooltips are replaced by a hint window of ours: their timers drift, and hiding one waits for a
// delay of Qt's own. No control without a hint here shows one.

#include <QHash>
#include <QLabel>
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
    // The hint window, shown while a hint is.
    const QLabel& Window() const { return Tip; }

    // The two timer steps, public so that tests can drive them.
    void ShowPending();
    void HidePending();
    QTimer ShowTimer;
    QTimer HideTimer;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Enter(QWidget* Control, QPoint GlobalPos);
    void Cancel();
    void Hide();

    QHash<const QWidget*, QString> Texts;
    QPointer<QWidget> Under;
    QPointer<QWidget> Shown;
    QPoint Pos;
    QLabel Tip;
};
