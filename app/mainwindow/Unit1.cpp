#include "app/mainwindow/Unit1.h"

#include "app/mainwindow/LayoutScroller.h"
#include "app/mainwindow/ScaledCaptions.h"
#include "app/shared/Pictures.h"
#include "app/shared/TextLoading.h"
#include "fonts/WindowFonts.h"
#include "model/ItemList.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

// Headings and the raised "2" differ from the window's font; everything else inherits it.
struct TFontSetting {
    QLabel* Label;
    int PixelSize;
};

// A memo's paint lays out the blocks it shows as it reaches them, and only then does the memo
// count their lines and move its scroll bar's range, after the bar may have been drawn: the bar
// is drawn a second time. Laid out here the way the paint goes, from the top until a block ends
// below the viewport, the same blocks give the bar its range before anything is drawn.
void LayOutShownBlocks(const QPlainTextEdit& Memo) {
    const QTextDocument* document = Memo.document();
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    const qreal bottom = Memo.viewport()->height();
    qreal y = document->documentMargin();
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
        y += layout->blockBoundingRect(block).height();
        if (y > bottom)
            break;
    }
}

} // namespace

TForm1::TForm1(TDocument& Data, IDialogs& DialogSink, QWidget* Parent)
    : QWidget(Parent), Timer1(new QTimer(this)), Timer2(new QTimer(this)), Timer3(new QTimer(this)),
      RecoveryTimer(new QTimer(this)), RecoveryFile(RecoveryPath()), DecimalSeparator(Data.DecimalSeparator),
      Dialogs(DialogSink), Document(Data) {
    InitResources();
    // Set before the controls exist, so that they are built and laid out in the window's face
    // from the start rather than in the platform's first.
    setFont(WindowFont(11));

    // The memo lays out its empty document once in the application's font while it is built, which
    // would load a face that the window never shows; the window's face stands in for it meanwhile.
    const QFont applicationFont = QGuiApplication::font();
    QGuiApplication::setFont(font());
    setupUi(this);
    QGuiApplication::setFont(applicationFont);

    ApplyFonts();
    SetPictures();
    // The layout's extent and the window's outer size.
    Scroller = new TLayoutScroller(*this, QSize(792, 566), QSize(800, 600));
    Memo1->setTabStopDistance(8 * QFontMetricsF(Memo1->font()).averageCharWidth());

    const std::pair<QTimer*, int> timers[] = {{Timer1, 100}, {Timer2, 500}, {Timer3, 100}};
    for (const auto& [timer, interval] : timers) {
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(interval);
    }
    Timer1->setObjectName(u"Timer1"_s);
    Timer2->setObjectName(u"Timer2"_s);
    Timer3->setObjectName(u"Timer3"_s);
    ConnectHandlers();
    CreateDataActions();
    NamePictures();
    CreateWindowActions();
    FollowDocument();
    Timer3->start();

    const QString point = QLocale::system().decimalPoint();
    DecimalSeparator = point.isEmpty() ? u'.' : point.front().unicode();

    // The first control in tab order takes the focus when the window first becomes active.
    Memo1->setFocus();

    Guarded(Dialogs, [this] { FormCreate(); });
}

TForm1::~TForm1() = default;

void TForm1::ApplyFonts() {
    const TFontSetting settings[] = {{Label4, 16}, {Label5, 16}, {Label13, 16}, {Label8, 8}};
    for (const TFontSetting& s : settings)
        s.Label->setFont(WindowFont(s.PixelSize, true));
    for (QLabel* bold : {Label6, Label7, Label9, Label10})
        bold->setFont(WindowFont(11, true));
    FitCaptionsToControls(*this);
}

void TForm1::SetPictures() {
    const TWindowPictures pictures = WindowPictures();
    setWindowIcon(WindowIcon(pictures));
    BitBtn1->setIcon(GlyphIcon(pictures.ArrowUp));
    BitBtn2->setIcon(GlyphIcon(pictures.ArrowDown));
    for (QPushButton* button : {BitBtn1, BitBtn2}) {
        button->setIconSize(QSize(16, 16));
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, Qt::black);
        button->setPalette(palette);
    }
    Image2->Picture = pictures.Illustration;
    // Decoded for the memo's rectangle, which the picture takes at start-up.
    Image3->SetPictureSource([Size = Memo1->size()] { return TheoryPicture(Size.width(), Size.height()); });
    Image3->Stretch = true;
    // The memo counts as opaque, so that Qt does not paint the picture lying wholly under it.
    Memo1->setAutoFillBackground(true);
}

void TForm1::ConnectHandlers() {
    ConnectStep(Button1, &QPushButton::clicked, u"Přidat položku"_s, TItemCommand::Add,
                &TForm1::Button1Click);
    ConnectStep(Button3, &QPushButton::clicked, u"Odebrat položku"_s, TItemCommand::Remove,
                &TForm1::Button3Click);
    ConnectStep(Button2, &QPushButton::clicked, u"Uložit položku"_s, TItemCommand::Save,
                &TForm1::Button2Click);
    ConnectStep(BitBtn1, &QPushButton::clicked, QString(), TItemCommand::Move, &TForm1::BitBtn1Click);
    ConnectStep(BitBtn2, &QPushButton::clicked, QString(), TItemCommand::Move, &TForm1::BitBtn2Click);
    Connect(Button4, &QPushButton::clicked, &TForm1::Button4Click);
    Connect(Timer1, &QTimer::timeout, &TForm1::Timer1Timer);
    Connect(Timer2, &QTimer::timeout, &TForm1::Timer2Timer);
    Connect(Edit2, &QLineEdit::textChanged, &TForm1::Edit2Change);
    Connect(Edit10, &QLineEdit::textChanged, &TForm1::Edit2Change);
    // A check box's click handler also runs when its state is set from code.
    Connect(CheckBox1, &QCheckBox::toggled, &TForm1::CheckBox1Click);
    Connect(Image1, &TImage::Clicked, &TForm1::Image1Click);
    Connect(Image2, &TImage::Clicked, &TForm1::Image2Click);
    Connect(Button6, &QPushButton::clicked, &TForm1::Button6Click);
    Connect(Timer3, &QTimer::timeout, &TForm1::Timer3Timer);
    for (QPushButton* button : findChildren<QPushButton*>())
        EnterClicks.Watch(button);
}

void TForm1::FormCreate() {
    SetOuterSize(800, 600);
    setWindowTitle(QStringLiteral("Lineární regrese"));
    // A missing introduction is reported, and start-up goes on with an empty memo rather than
    // leaving the window half built.
    Guarded(Dialogs, [this] {
        try {
            LoadIntro();
        } catch (...) {
            Memo1->clear();
            throw;
        }
    });
    ChartSurface();
    SetHints();
    ItemList.Count = 0;
    Button5->setText(QStringLiteral("Přepnout na histogram"));
    Image3->setGeometry(Memo1->geometry());
}

void TForm1::LoadIntro() {
    LoadText(QStringLiteral("uvod.txt"));
}

void TForm1::LoadText(const QString& FileName) {
    LoadTextFile(*Memo1, FileName);
}

void TForm1::SetHints() {
    const QString edit = QStringLiteral("Zadejte novou hodnotu a stiskněte tlačítko \"Uložit položku\"");
    const std::pair<QWidget*, QString> hints[] = {
        {Edit1, QStringLiteral("Pořadové číslo položky")},
        {Edit10, edit},
        {Edit2, edit},
        {Edit3, QStringLiteral("Hodnota směrnice přímky")},
        {Edit6, QStringLiteral("Hodnota průsečíku přímky s osou y")},
        {Edit7, QStringLiteral("Hodnota shody mezi daty a aproximací přímkou")},
        {Button1, QStringLiteral("Přidá další položku s hodnotou \"0\" na konec seznamu, položku je nutno "
                                 "aktualizovat stiskem tlačítka \"Upravit položku\"")},
        {Button2,
         QStringLiteral("Aktualizuje hodnoty vybrané položky (záznam aktuálních hodnot do seznamu)")},
        {Button3, QStringLiteral("Odebere vybranou položku ze seznamu a posune následující položky")},
        {CheckBox1, QStringLiteral("Volba, zda má přímka procházet počátkem souř. systému (nulou)")},
        {BitBtn1, QStringLiteral("Posun na položku s indexem vyšším o 1")},
        {BitBtn2, QStringLiteral("Posun na položku s indexem nižším o 1")},
    };
    for (const auto& [control, text] : hints)
        Hints.SetHint(control, text);
}

// The frame is not known until the window manager has framed the window: the client gets the
// whole size first and gives up the frame's share once it appears.
void TForm1::SetOuterSize(int Width, int Height) {
    // Scaled beyond a small screen, the window opens as large as the screen and scrolls.
    const QSize outer = Scroller->OnScreen(QSize(Width, Height));
    Width = outer.width();
    Height = outer.height();
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    resize(Width - frame.left() - frame.right(), Height - frame.top() - frame.bottom());
    PendingOuterSize = frame.isNull() ? QSize(Width, Height) : QSize();
}

bool TForm1::event(QEvent* Event) {
    const bool handled = QWidget::event(Event);
    const QEvent::Type type = Event->type();
    // The memo shows the top of its text when the window first shows, and has its size by now.
    if (type == QEvent::Show && !FirstShown) {
        FirstShown = true;
        if (Memo1->isVisible())
            LayOutShownBlocks(*Memo1);
    }
    if (PendingOuterSize.isValid() &&
        (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show) && windowHandle() &&
        !windowHandle()->frameMargins().isNull())
        SetOuterSize(PendingOuterSize.width(), PendingOuterSize.height());
    return handled;
}

void TForm1::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintBanner(painter);
}
