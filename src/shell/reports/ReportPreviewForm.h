#pragma once
// The preview window of prepared reports: one page at a time at a chosen
// zoom, page navigation, finding a text in the pages, an outline of the
// reports and printing. Nothing on the pages can be edited. The page has
// the room: the outline starts at a fifth of the window, and keeps the
// width the user gives it.

#include "shell/reports/PreparedPages.h"

#include <QWidget>

#include <functional>
#include <memory>

// The preview's help topic (F1).
inline constexpr int ReportPreviewHelpContext = 47200;

namespace Ui {
class TReportPreviewForm;
}

class TReportPreviewForm : public QWidget
{
    Q_OBJECT
public:
    explicit TReportPreviewForm(const TPreparedPages &pages, QWidget *parent = nullptr);
    ~TReportPreviewForm() override;

    // Prints the pages (the module's printing unless a test sets its own).
    std::function<void(const TPreparedPages &pages)> PrintPages;

    int PageIndex() const { return page_; }
    int PageCount() const { return int(pages_.Pages.size()); }
    // In percent.
    int Zoom() const { return zoom_; }

    void ShowPage(int index);
    void SetZoom(int percent);
    // The next page from the current one (wrapping) holding `text`; false,
    // staying put, when no page does.
    bool FindNext(const QString &text);

    // The outline's width, kept from one preview (and one run) to the next.
    int OutlineWidth() const;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void Render();
    void PlaceSplitter();

    std::unique_ptr<Ui::TReportPreviewForm> ui_;
    TPreparedPages pages_;
    int page_ = 0;
    int zoom_ = 100;
    // Set once the splitter was given its place: only then is the outline's
    // width the user's to keep.
    bool splitterPlaced_ = false;
};
