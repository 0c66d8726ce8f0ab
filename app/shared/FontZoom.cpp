/*
 * Derives a window's font height from two inputs: its size against the design size, and a stored
 * step count the user changes by shortcut. Resize events reach Apply through the event filter, the
 * keys through Step or Reset. Apply computes the height afresh from both inputs each time, so
 * rounding does not build up, and keeps it in Shown, from which Factor is worked out.
 */
#include "app/shared/FontZoom.h"

#include "app/shared/DataPaths.h"
#include "fonts/WindowFonts.h"

#include <QAction>
#include <QEvent>
#include <QKeySequence>
#include <QLayout>
#include <QSettings>
#include <QWidget>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

TFontZoom::TFontZoom(QWidget& Window, QSize DesignSize, const QString& Key)
    : QObject(&Window), Target(Window), Design(DesignSize), SettingsKey(Key) {
    UserSteps = std::clamp(ProgramSettings()->value(SettingsKey, 0).toInt(), -MaxSteps, MaxSteps);
    // A larger font must not make the window larger, which would make the font larger again.
    if (QLayout* layout = Target.layout())
        layout->setSizeConstraint(QLayout::SetNoConstraint);
    const struct {
        QList<QKeySequence> Keys;
        int By;
    } keys[] = {{{QKeySequence(QKeySequence::ZoomIn), QKeySequence(u"Ctrl+="_s)}, 1},
                {{QKeySequence(QKeySequence::ZoomOut)}, -1},
                {{QKeySequence(u"Ctrl+0"_s)}, 0}};
    for (const auto& k : keys) {
        auto* action = new QAction(&Target);
        action->setShortcuts(k.Keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, By = k.By] { By == 0 ? Reset() : Step(By); });
        Target.addAction(action);
    }
    Target.installEventFilter(this);
    Apply();
}

// The tighter of the two ratios decides: an 800 × 900 window designed as 400 × 300 gives min(2, 3)
// = 2, so 22 pixels, and one step up makes 25.3, rounded to 25. Twelve steps down at the design
// size come to about 2, which the floor lifts to 6.
int TFontZoom::PixelSizeFor(QSize WindowSize, QSize DesignSize, int Steps) {
    const double byWindow =
        std::clamp(std::min(static_cast<double>(WindowSize.width()) / DesignSize.width(),
                            static_cast<double>(WindowSize.height()) / DesignSize.height()),
                   1.0, MaxWindowFactor);
    const double size =
        DesignPixels * byWindow * std::pow(StepFactor, std::clamp(Steps, -MaxSteps, MaxSteps));
    return std::max(6, static_cast<int>(std::lround(size)));
}

double TFontZoom::Factor() const {
    return static_cast<double>(Shown) / DesignPixels;
}

void TFontZoom::Step(int By) {
    const int steps = std::clamp(UserSteps + By, -MaxSteps, MaxSteps);
    if (steps == UserSteps)
        return;
    UserSteps = steps;
    ProgramSettings()->setValue(SettingsKey, UserSteps);
    Apply();
}

void TFontZoom::Reset() {
    Step(-UserSteps);
}

bool TFontZoom::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == &Target && Event->type() == QEvent::Resize)
        Apply();
    return false;
}

// Children that set a font of their own (a bold note) keep its style at the new height.
void TFontZoom::Apply() {
    const int size = PixelSizeFor(Target.size(), Design, UserSteps);
    // Shown starts at the design height before any font is set, so the window's real font is
    // compared too; otherwise the first call could return without setting it.
    if (size == Shown && Target.font().pixelSize() == size)
        return;
    Shown = size;
    Target.setFont(WindowFont(size));
    for (QWidget* child : Target.findChildren<QWidget*>())
        if (child->testAttribute(Qt::WA_SetFont) && child->font().pixelSize() != size)
            child->setFont(WindowFont(size, child->font().bold()));
    emit Zoomed(Factor());
}
