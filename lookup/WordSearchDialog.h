#pragma once

#include "lookup/LookupDialogBase.h"
#include "lookup/LookupSql.h"

#include <QStringList>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace nexar::lookup {

// pgSingle: the user only browses and picks; pgWordSearch: the search controls are shown.
enum pgStyle { pgSingle, pgWordSearch };

// The captions and behaviour that tell the word-search members apart.
struct WordSearchSetup {
    QString searchButtonName;    // "B_Localiza" or "B_Pesquisa"
    QString searchButtonCaption; // its caption, also the F3 menu item's
    QString searchButtonHint;
    QString boxSearchCaption;       // the search box's Enter item
    QStringList operators;          // ComboBox2, in order
    bool buttonFollowsText = false; // the search button is enabled only while the box has text
    bool sortsOnTitleClick = true;
};

// The lookup dialogs that search by one condition: a search column, an operator, a word and a
// case mode become a WHERE line between the statement's markers; a title click sorts by that
// column through the ORDER BY slot. The word and the case mode stay from one opening to the
// next because the dialog lives as long as the module.
class WordSearchDialog : public LookupDialogBase {
    Q_OBJECT
public:
    QWidget* Panel1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QLineEdit* Word_Search = nullptr;
    QRadioButton* RadioMaiuscula = nullptr;
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;
    QMenu* PopupMenu1 = nullptr; // the dialog's and the grid's
    QMenu* PopupMenu2 = nullptr; // the search box's
    QAction* Localizar1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    QAction* Localizar2 = nullptr;

protected:
    WordSearchDialog(const WordSearchSetup& setup, const QString& gridName, QWidget* parent);

    QToolButton* searchButton() const { return searchButton_; }
    CaseMode caseMode() const;
    // The WHERE line of the current search column, operator, word and case mode.
    QString whereLine() const;

    // The search button, the search row and the F3 item, all together.
    void setSearchRowVisible(bool visible);
    void setSearchColumns(const QStringList& names);
    // Selects a 0-based entry; outside the list nothing stays selected.
    void selectSearchColumn(int index);
    // Removes an entry; the selection stays on the same column, or on none when it was this.
    void removeSearchColumn(int index);
    void selectOperator(int index);

    // Focus for the opening: the search box with its text selected, or the grid.
    void focusForOpening(bool searchBox);

    // One search as the user runs it: canSearch(), hourglass, search().
    void runSearch();
    // A search the user cannot run yet says why and answers false.
    virtual bool canSearch() { return true; }
    // Rewrites the WHERE line and reopens the query, then afterSearch().
    virtual void search();
    virtual void afterSearch() {}
    // Accepts the row when the result holds exactly one, else goes back to the first.
    void acceptSingleMatch();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSearchRow(const WordSearchSetup& setup);
    void buildMenus(const WordSearchSetup& setup);
    void sortByColumn(int column);

    QToolButton* searchButton_ = nullptr;
};

} // namespace nexar::lookup
