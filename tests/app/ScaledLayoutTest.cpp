// The main window at a scale other than 1 (QT_SCALE_FACTOR, one process per scale): every control
// where the layout puts it, every caption whole within its control, every control reachable.
#include "tests/app/WindowFixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

namespace {

// The room the style leaves for a caption, as the window's own fitting measures it.
QSizeF Room(const QWidget& Control) {
    QStyleOptionButton option;
    option.initFrom(&Control);
    if (auto* check = qobject_cast<const QCheckBox*>(&Control))
        return check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check).size();
    if (auto* button = qobject_cast<const QPushButton*>(&Control)) {
        QSizeF room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).size();
        if (!button->icon().isNull())
            room.rwidth() -= button->iconSize().width() + 4;
        return room;
    }
    return Control.size();
}

TEST_F(TWindowTest, RunsScaled) {
    EXPECT_GT(Form().devicePixelRatioF(), 1.0) << "run with QT_SCALE_FACTOR";
}

TEST_F(TWindowTest, ControlsKeepTheirPlaces) {
    const struct {
        const char* Name;
        QRect Bounds;
    } cases[] = {{"Label3", {8, 37, 46, 26}},      {"BitBtn2", {8, 87, 65, 22}},
                 {"Button4", {656, 528, 128, 25}}, {"CheckBox2", {360, 532, 156, 17}},
                 {"Image1", {8, 374, 342, 184}},   {"Memo1", {360, 8, 424, 505}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* control = Form().findChild<QWidget*>(QString::fromLatin1(c.Name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(), c.Bounds);
    }
}

// "Listování položkami" drawn from the outlines is wider than its label; whole words, within the
// label's lines, at every scale.
TEST_F(TWindowTest, CaptionsFitTheirControls) {
    ShowActive();
    int checked = 0;
    for (QWidget* control : Form().findChildren<QWidget*>()) {
        QString text;
        int flags = Qt::TextSingleLine;
        if (auto* label = qobject_cast<QLabel*>(control)) {
            text = label->text();
            flags = label->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine;
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            text = button->text();
        }
        if (text.isEmpty() || control->isHidden())
            continue;
        SCOPED_TRACE(control->objectName().toStdString());
        const QSizeF room = Room(*control);
        const QFontMetricsF metrics(control->font(), control);
        const QRectF need = flags == Qt::TextWordWrap
                                ? metrics.boundingRect(QRectF(0, 0, room.width(), 1e6), flags, text)
                                : QRectF(0, 0, metrics.horizontalAdvance(text), metrics.height());
        EXPECT_LE(need.width(), room.width()) << text.toStdString();
        if (qobject_cast<QLabel*>(control)) {
            EXPECT_LE(need.height(), room.height()) << text.toStdString();
        }
        // No word is broken: each line of the wrapped caption ends at a space.
        if (flags == Qt::TextWordWrap) {
            for (const QString& word : text.split(u' '))
                EXPECT_LE(QFontMetricsF(control->font(), control).horizontalAdvance(word), room.width())
                    << word.toStdString();
        }
        ++checked;
    }
    EXPECT_GE(checked, 20);
}

// On a screen too small for the layout (the offscreen one is 800 × 800 pixels, fewer points once
// scaled) the window scrolls: every control can be brought wholly into view, Tab brings it there.
TEST_F(TWindowTest, ScrollsWhereTheScreenIsTooSmall) {
    const QSize screen = Form().screen()->availableSize();
    ASSERT_TRUE(screen.width() < 800 || screen.height() < 600);
    ShowActive();
    // It opens no larger than the screen.
    EXPECT_TRUE(QRect(QPoint(), screen).contains(QRect(QPoint(), Form().frameGeometry().size())));
    EXPECT_TRUE(Form().frameGeometry().width() == screen.width() ||
                Form().frameGeometry().height() == screen.height());
    // Maximized on it, or smaller still: less than the layout both ways.
    Form().resize(screen.boundedTo(QSize(600, 500)));
    QCoreApplication::processEvents();
    auto* across = Form().findChild<QScrollBar*>(QStringLiteral("HorizontalScroll"));
    auto* down = Form().findChild<QScrollBar*>(QStringLiteral("VerticalScroll"));
    ASSERT_NE(across, nullptr);
    ASSERT_NE(down, nullptr);
    ASSERT_TRUE(down->isVisible());
    ASSERT_TRUE(across->isVisible());
    const QRect view(0, 0, down->x(), across->y());
    const QRect layout(0, 0, 792, 566);
    EXPECT_EQ(down->maximum(), layout.height() - view.height());
    EXPECT_EQ(across->maximum(), layout.width() - view.width());
    // Scrolled down, the lowest controls are whole within the view, the right ones scrolled right.
    down->setValue(down->maximum());
    const struct {
        QWidget* Control;
        bool Right;
    } lowest[] = {{Form().Controls().Image1, false}, {Form().Controls().Button4, true}};
    for (const auto& c : lowest) {
        SCOPED_TRACE(c.Control->objectName().toStdString());
        across->setValue(c.Right ? across->maximum() : 0);
        EXPECT_TRUE(view.contains(c.Control->geometry()));
    }
    // Back at the start every control is where the layout puts it.
    across->setValue(0);
    down->setValue(0);
    EXPECT_EQ(Form().Controls().Label4->geometry(), QRect(8, 8, 194, 19));
    EXPECT_EQ(Form().Controls().Button4->geometry(), QRect(656, 528, 128, 25));
    // The focus moved to a control out of view brings it into view.
    Form().Controls().CheckBox2->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.contains(Form().Controls().CheckBox2->geometry()));
    // Large enough again, the bars go and nothing stays moved.
    Form().resize(792, 566);
    QCoreApplication::processEvents();
    EXPECT_FALSE(down->isVisible());
    EXPECT_FALSE(across->isVisible());
    EXPECT_EQ(Form().Controls().Button4->geometry(), QRect(656, 528, 128, 25));
}

} // namespace
