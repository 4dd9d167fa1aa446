#pragma once

#include "platform/report/TextSearch.h"
#include "platform/report/Viewer.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <vector>

namespace nexar::report {

class Viewer;

// Looks for a text in a viewer's report and shows where it is. Pages already made are searched
// a few at a time from the event loop (the page on screen and those after it first), pages still
// to come as they are made, so the window never waits on a search. Every match of the page on
// screen is marked, the current one more strongly.
class PageSearch : public QObject {
    Q_OBJECT

public:
    // Lives as long as the viewer, which owns it.
    explicit PageSearch(Viewer* viewer);

    // Looks for the text from the page on screen on and shows the first match; an empty text
    // ends the search and clears the marks.
    void setText(const QString& text);
    const QString& text() const { return text_; }
    bool active() const { return !finder_.isEmpty(); }

    // The match after (before) the current one, or from the page on screen when the user went
    // elsewhere. After the last match found so far it waits for the next page that has one, the
    // status counting pages as they come; past the end it starts again at the first match.
    // Before the first match it goes to the last one, once the report is finished.
    void next();
    void previous();
    // A next or previous match is being waited for.
    bool waiting() const { return want_ != Want::None; }

    // Matches found so far.
    int count() const { return count_; }
    // Every page is searched and no more will come: count() is the report's.
    bool complete() const;
    // The current match's place among all matches in page order, 1-based; 0 when there is none
    // or pages before it are still to be searched.
    int currentNumber() const;
    const TextMatch* current() const;
    // The marks of a page: its matches, the current one apart.
    Viewer::Highlights highlights(int page) const;

signals:
    // The count, the current match or the waiting changed.
    void changed();

private:
    enum class Want { None, Next, Previous };
    struct PageHits {
        bool searched = false;
        std::vector<TextMatch> matches;
    };

    void restart();
    void search(const Page& page);
    void searchSome();
    bool searched(int page) const;
    // The next page to search: the one on screen and those after it, then the ones before.
    int nextToSearch() const;
    // Moves to the wanted match once the pages it depends on are searched.
    void settle();
    void moveTo(int page, int index);

    QPointer<Viewer> viewer_;
    TextFinder finder_;
    QString text_;
    std::vector<PageHits> pages_;
    int count_ = 0;
    int start_ = 1;
    int page_ = 0;   // current match: page, 0 for none
    int index_ = -1; // and its place on the page
    int from_ = 0;   // where a wanted match is looked for from (page, index on it)
    int fromIndex_ = -1;
    Want want_ = Want::None;
    QTimer timer_;
};

} // namespace nexar::report
