// The main window's tips of the day.
//
// A tips file is 8-bit text: its first line is a title the program passes
// over; the rest is one text whose line breaks count as spaces, with "||"
// between two tips. Within a tip "_!...!_" is italic, "*!...!*" bold and
// "#!...!#" underlined.

#include "shell/Main.h"

#include "platform/AnsiCodec.h"
#include "platform/Registry.h"
#include "shell/TipDialog.h"

#include <QFile>

namespace {

QString TipSettingsKey()
{
    return QString::fromLatin1(ProgramRegistryKey) + QStringLiteral("\\MainWindow");
}

const QString TipSection = QStringLiteral("Tip of the day");
const QString TipShowValue = QStringLiteral("Show");

// Turns each pair of marks into the tag, first start mark with first end
// mark, as long as an end mark is left.
void MarksToTags(QString &text, const QString &startMark, const QString &endMark, const QString &tag)
{
    const QString open = QLatin1Char('<') + tag + QLatin1Char('>');
    const QString close = QStringLiteral("</") + tag + QLatin1Char('>');
    for (;;) {
        const qsizetype end = text.indexOf(endMark, 0, Qt::CaseInsensitive);
        if (end < 0)
            return;
        const qsizetype start = text.indexOf(startMark, 0, Qt::CaseInsensitive);
        // The later mark first, so that the earlier one's place holds.
        if (start > end) {
            text.replace(start, startMark.size(), open);
            text.replace(end, endMark.size(), close);
        } else {
            text.replace(end, endMark.size(), close);
            if (start >= 0)
                text.replace(start, startMark.size(), open);
        }
    }
}

} // namespace

bool TMainForm::LoadTipsFile(const QString &fileName, QStringList &tips)
{
    tips.clear();
    LoadTipSettings();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QStringList lines = Zandrel::AnsiCodec::toUnicode(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty())
        lines.removeFirst();
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    QString text = lines.join(QLatin1Char(' '));
    text.replace(QStringLiteral("||"), QStringLiteral("\n"));
    MarksToTags(text, QStringLiteral("_!"), QStringLiteral("!_"), QStringLiteral("i"));
    MarksToTags(text, QStringLiteral("*!"), QStringLiteral("!*"), QStringLiteral("b"));
    MarksToTags(text, QStringLiteral("#!"), QStringLiteral("!#"), QStringLiteral("u"));
    for (const QString &tip : text.split(QLatin1Char('\n'))) {
        if (!tip.trimmed().isEmpty())
            tips.append(tip.trimmed());
    }
    return true;
}

TTipDialog *TMainForm::TipDialog()
{
    if (mxTipDialog1)
        return mxTipDialog1;
    LoadTipsOnce();
    mxTipDialog1 = new TTipDialog(this);
    connect(mxTipDialog1, &QDialog::finished, this,
            [this] { mxTipDialog1Close(mxTipDialog1, mxTipDialog1->ShowAtStartup()); });
    mxTipDialog1->SetTips(tips_);
    LoadTipSettings();
    return mxTipDialog1;
}

void TMainForm::LoadTipSettings()
{
    const Zandrel::RegIniFile ini(TipSettingsKey(), Zandrel::HKEY_CURRENT_USER, Zandrel::RegAccess::ReadOnly);
    if (mxTipDialog1)
        mxTipDialog1->SetShowAtStartup(ini.ReadBool(TipSection, TipShowValue, true));
}

void TMainForm::mxTipDialog1Close(TTipDialog *, bool showAtStartup)
{
    Zandrel::RegIniFile ini(TipSettingsKey());
    ini.WriteBool(TipSection, TipShowValue, showAtStartup);
    ini.UpdateFile();
}

void TMainForm::ItemTipOfDayClick()
{
    TipDialog();
    if (mxTipDialog1->isVisible() || mxTipDialog1->Tips().isEmpty())
        return;
    mxTipDialog1->exec();
    // The next time starts with the next tip.
    mxTipDialog1->NextTip();
}

void TMainForm::ShowStartupTip()
{
    TipDialog();
    if (!mxTipDialog1->ShowAtStartup() || mxTipDialog1->Tips().isEmpty() || mxTipDialog1->isVisible())
        return;
    // Beside the window rather than in front of everything: a phone found
    // meanwhile still gets its questions.
    mxTipDialog1->setModal(false);
    mxTipDialog1->show();
    connect(mxTipDialog1, &QDialog::finished, this, [this] { mxTipDialog1->NextTip(); },
            Qt::SingleShotConnection);
}
