/*
 * Collects the texts a window shows and checks them against a translation catalogue. ShownTexts
 * runs one collector over the window, its visible child widgets and then their menus, and each
 * text found is appended to a shared list with the place it came from. TTextCatalogue::Load fills
 * four sets from a translation file, and Leftovers looks the collected texts up in them. Both
 * sides pass through Key, so a caption with an access-key mark matches its catalogue entry. Load
 * has to run before Leftovers, since empty sets match nothing.
 */
#include "ShownTexts.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QTreeView>
#include <QWidget>
#include <QXmlStreamReader>

namespace {

// Enough rows of a list to see every kind of line it shows.
constexpr int ShownRowsRead = 200;
// Depth counts from 0 at the view's root, so rows are read on five levels, 0 to 4. The row limit
// applies to each parent on its own.
constexpr int ShownDepthRead = 4;

// Gives the class name and, if set, the object name, such as "QLineEdit lblType", so that a
// reported text can be traced to its control.
QString ShownPlace(const QObject *object)
{
    const QString name = object->objectName();
    return QString::fromLatin1(object->metaObject()->className()) +
           (name.isEmpty() ? QString() : QLatin1Char(' ') + name);
}

// Holds a reference to the caller's list, which must outlive the collector. One collector serves a
// whole window, because its set of menus already read is what keeps a menu from being listed
// twice.
class TTextCollector
{
public:
    explicit TTextCollector(QList<TShownText> &texts) : texts_(texts) {}

    void Add(const QString &text, const QString &where)
    {
        // Blank texts are dropped here, so callers can pass captions unchecked. The text itself is
        // kept untrimmed.
        if (!text.trimmed().isEmpty())
            texts_.append({text, where});
    }

    // Rich text in its lines, as it reads.
    void AddLabel(const QString &text, Qt::TextFormat format, const QString &where)
    {
        // Automatic format is decided by Qt's own guess. Markup has to go before the lookup, since
        // tags would keep a line from matching a catalogue key.
        const bool rich = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
        const QString plain = rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
        for (const QString &line : plain.split(QLatin1Char('\n')))
            Add(line, where);
    }

    void AddMenu(QMenu *menu, const QString &where)
    {
        if (!menu || menus_.contains(menu))
            return;
        // Marked before its actions are read, so a menu that leads back to itself ends the
        // recursion. A menu reachable in several ways is listed under the first place that led to
        // it.
        menus_.insert(menu);
        Add(menu->title(), where + QStringLiteral(" menu"));
        for (QAction *action : menu->actions())
            AddAction(action, where + QStringLiteral(" > ") + ShownPlace(menu));
    }

    void AddAction(QAction *action, const QString &where)
    {
        // A hidden action takes its submenu with it, as the user cannot reach either.
        if (action->isSeparator() || !action->isVisible())
            return;
        Add(action->text(), where + QStringLiteral(" item ") + ShownPlace(action));
        AddMenu(action->menu(), where);
    }

    void AddRows(const QAbstractItemModel *model, const QModelIndex &parent, int depth, const QString &where)
    {
        const int rows = std::min(model->rowCount(parent), ShownRowsRead);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < model->columnCount(parent); ++column) {
                const QModelIndex index = model->index(row, column, parent);
                Add(index.data(Qt::DisplayRole).toString(), where);
                Add(index.data(Qt::AccessibleTextRole).toString(), where + QStringLiteral(" (accessible)"));
            }
            // Child rows are looked up under column 0 only, where Qt's tree models conventionally
            // hang them.
            const QModelIndex first = model->index(row, 0, parent);
            if (depth < ShownDepthRead && model->hasChildren(first))
                AddRows(model, first, depth + 1, where);
        }
    }

    void AddView(QAbstractItemView *view, const QString &where)
    {
        const QAbstractItemModel *model = view->model();
        if (!model)
            return;
        QHeaderView *header = nullptr;
        if (auto *tree = qobject_cast<QTreeView *>(view))
            header = tree->header();
        if (header && !header->isHidden()) {
            for (int column = 0; column < model->columnCount(); ++column) {
                if (!header->isSectionHidden(column))
                    Add(model->headerData(column, Qt::Horizontal).toString(), where + QStringLiteral(" header"));
            }
        }
        // Starts at the view's root index, so a view set to one branch of a larger model gives
        // only that branch.
        AddRows(model, view->rootIndex(), 0, where);
    }

    void AddWidget(QWidget *widget)
    {
        const QString where = ShownPlace(widget->window()) + QStringLiteral(" / ") + ShownPlace(widget);
        Add(widget->accessibleName(), where + QStringLiteral(" (accessible name)"));
        if (widget->isWindow())
            Add(widget->windowTitle(), where + QStringLiteral(" (title)"));
        if (auto *label = qobject_cast<QLabel *>(widget))
            AddLabel(label->text(), label->textFormat(), where);
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            Add(button->text(), where);
        else if (auto *group = qobject_cast<QGroupBox *>(widget))
            Add(group->title(), where);
        else if (auto *tabs = qobject_cast<QTabBar *>(widget)) {
            for (int tab = 0; tab < tabs->count(); ++tab)
                Add(tabs->tabText(tab), where);
        } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            for (int item = 0; item < combo->count(); ++item)
                Add(combo->itemText(item), where);
        } else if (auto *view = qobject_cast<QAbstractItemView *>(widget); view && !qobject_cast<QHeaderView *>(view)) {
            // A header is read with its view: its own model is the view's rows.
            AddView(view, where);
        } else if (auto *bar = qobject_cast<QMenuBar *>(widget)) {
            for (QAction *action : bar->actions())
                AddAction(action, where);
        }
        // Asked apart from the chain above, where a tool button has already matched as a
        // QAbstractButton and given only its caption.
        if (auto *tool = qobject_cast<QToolButton *>(widget)) {
            AddMenu(tool->menu(), where);
            if (tool->defaultAction())
                AddMenu(tool->defaultAction()->menu(), where);
        }
        // Tool bars hold their commands as actions.
        if (!qobject_cast<QMenu *>(widget) && !qobject_cast<QMenuBar *>(widget)) {
            for (QAction *action : widget->actions())
                AddAction(action, where);
        }
    }

private:
    QList<TShownText> &texts_;
    QSet<QMenu *> menus_;
};

} // namespace

QList<TShownText> ShownTexts(QWidget *window)
{
    QList<TShownText> texts;
    TTextCollector collector(texts);
    collector.AddWidget(window);
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    for (QWidget *child : children) {
        // A child that is a window of its own is not read as a widget here. Visibility is judged
        // relative to the window, so the window itself need not be on screen.
        if (child->isWindow() || !child->isVisibleTo(window))
            continue;
        collector.AddWidget(child);
    }
    // Drop-downs and context menus of what shows, whether opened yet or not.
    for (QMenu *menu : window->findChildren<QMenu *>()) {
        // Menus are popups and so skipped by the loop above. They count when their owner shows,
        // and those already read through a bar or button add nothing.
        QWidget *owner = menu->parentWidget();
        if (owner == window || (owner && owner->isVisibleTo(window)))
            collector.AddMenu(menu, ShownPlace(window));
    }
    return texts;
}

QString TTextCatalogue::Key(const QString &text)
{
    QString key = text;
    // A doubled mark stands for a real ampersand, so it is parked as a control character while
    // single marks go: "Save && &Close" becomes "Save & Close".
    key.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    key.remove(QLatin1Char('&'));
    key.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return key.trimmed();
}

bool TTextCatalogue::Load(const QString &tsFile)
{
    QFile file(tsFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&file);
    QString source;
    QStringList translations;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("message")) {
                source.clear();
                translations.clear();
            } else if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (xml.name() == QLatin1String("translation")) {
                if (xml.attributes().value(QLatin1String("type")).isEmpty())
                    translations << xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (xml.name() == QLatin1String("numerusform")) {
                translations << xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            // The sets are filled at the end of a message, once its source and translations are
            // both known.
            const QString english = Key(source);
            sources_.insert(english);
            for (const QString &translation : std::as_const(translations)) {
                const QString german = Key(translation);
                if (german.isEmpty())
                    continue;
                translations_.insert(german);
                // Compared as keys, so "&Name" and "Name" count as alike. Such a pair stays out of
                // the changed sets but remains in the full ones, where it can excuse a text in
                // Leftovers.
                if (german != english) {
                    changedSources_.insert(english);
                    changedTranslations_.insert(german);
                }
            }
        }
    }
    // A file without any message counts as failed too. After an XML error the sets keep what was
    // read before it.
    return !xml.hasError() && !sources_.isEmpty();
}

QStringList TTextCatalogue::Leftovers(const QList<TShownText> &shown, bool translated) const
{
    QStringList leftovers;
    for (const TShownText &text : shown) {
        // With "Phone" translated as "Telefon", a shown "Phone" is left over in German, unless
        // some other entry has "Phone" as its translation. The English check mirrors this.
        const QString key = Key(text.Text);
        const bool left = translated ? changedSources_.contains(key) && !translations_.contains(key)
                                     : changedTranslations_.contains(key) && !sources_.contains(key);
        if (left)
            leftovers << QStringLiteral("\"%1\" in %2").arg(text.Text, text.Where);
    }
    // Several rows of one list can give the same text and place, which is reported once.
    leftovers.removeDuplicates();
    return leftovers;
}
