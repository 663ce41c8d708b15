#include "windows/phonebook/panes/PhonebookStatusPane.h"

#include "shell/ThemePictures.h"
#include "shell/controls/BarControls.h"
#include "windows/phonebook/PhonebookStatusTexts.h"
#include "windows/phonebook/PhonebookTr.h"

#include <QCursor>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

namespace {

// The panels after the location filter's button, with their widths; the
// last one takes the rest.
constexpr int TextPanelWidths[] = {200, 130, 140, 80, 110, 130, 35, 35, 50};
// The location filter's button: a small picture wide, whatever the fit does
// to the text panels.
constexpr int LocationButtonWidth = 16;

} // namespace

TPhonebookStatusPane::TPhonebookStatusPane(QWidget *parent) : THTMLStatusBar(parent)
{
    locationButton_ = new QToolButton(this);
    locationButton_->setObjectName(QStringLiteral("LocationFilterButton"));
    locationButton_->setAutoRaise(true);
    locationButton_->setIcon(ThemePicture(tpFilter));
    locationButton_->setIconSize(QSize(12, 12));
    setSizeGripEnabled(false);
    AddPanel(locationButton_, LocationButtonWidth);
    for (size_t i = 0; i < std::size(TextPanelWidths); ++i)
        AddTextPanel(TextPanelWidths[i], i + 1 == std::size(TextPanelWidths));
    Retranslate();
    THTMLStatusPanel *sizePanel = TextPanel(PhonebookStatusPanel::DatabaseSize);
    sizePanel->SetLinksActive(true);
    connect(sizePanel, &THTMLLabel::LinkClicked, this, [this](const QString &anchor) {
        if (anchor == QLatin1String(PackDatabaseLink))
            Q_EMIT PackLinkClicked();
    });
    connect(locationButton_, &QToolButton::clicked, this, [this] {
        if (locationMenu_)
            locationMenu_->popup(QCursor::pos());
    });
}

void TPhonebookStatusPane::Refresh(bool full)
{
    const std::optional<TPhonebookStatus> status = ReadStatus ? ReadStatus() : std::nullopt;
    if (!status)
        return;
    SetPanelText(PhonebookStatusPanel::DatabaseSize, DatabaseSizeText(status->DatabaseSize, status->Connected));
    SetPanelText(PhonebookStatusPanel::Entry, EntryPositionText(status->FocusedRow, status->RowCount));
    SetPanelText(PhonebookStatusPanel::Filtered, FilteredText(status->RowCount));
    if (full && CountEveryContact) {
        if (const std::optional<TPhonebookCounts> counts = CountEveryContact())
            ShowCounts(*counts, status->RowCount);
    }
    FitPanels();
}

void TPhonebookStatusPane::ShowCounts(const TPhonebookCounts &counts, int rows)
{
    SetPanelText(PhonebookStatusPanel::PhoneMemory, PhoneMemoryText(counts.PhoneMemory));
    SetPanelText(PhonebookStatusPanel::Disk, DiskText(counts.Disk));
    SetPanelText(PhonebookStatusPanel::Illegal,
                 IllegalText(counts.Illegal, HighlightIncorrect && HighlightIncorrect()));
    // The counts hold for this many rows: the next update of the window's
    // commands need not walk every contact again.
    countedRows_ = rows;
}

void TPhonebookStatusPane::ShowLocationFilter(bool shown)
{
    locationButton_->setVisible(shown);
}

void TPhonebookStatusPane::ChooseLocation(TLocationFilter location)
{
    Q_EMIT LocationChosen(location);
}

void TPhonebookStatusPane::Retranslate()
{
    locationButton_->setToolTip(PhonebookTexts::tr("Filter contacts by location"));
    locationButton_->setAccessibleName(locationButton_->toolTip());
    SetPanelText(PhonebookStatusPanel::DatabaseSize, PhonebookTexts::tr("Contacts DB size:"));
}

void TPhonebookStatusPane::TakeFont(const QFont &main)
{
    QFont own = font();
    own.setFamily(main.family());
    if (main.pointSize() > 0)
        own.setPointSize(main.pointSize());
    setFont(own);
    FitPanels();
}

void TPhonebookStatusPane::FitPanels()
{
    FitStatusBarPanels(this);
    // The button is its own panel: it keeps its width (taking two pixels
    // off its own width at every fit shrank it to nothing) and follows the
    // bar's height.
    locationButton_->setFixedSize(LocationButtonWidth, std::max(1, height() - 4));
}
