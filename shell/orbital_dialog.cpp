// The orbital table as a dialog: one row per orbital the file holds
// coefficients for, the frontier orbitals in bold.
#include "shell/orbital_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Turns the std::string texts from the row and summary helpers into the QString that Qt widgets
// take.
QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

OrbitalDialog::OrbitalDialog(const MopacRun& run, int homoAlpha, int homoBeta, int current,
                             OrbitalSet::SpinKind spin, QWidget* parent)
    : QDialog(parent), Rows(OrbitalRows(run, homoAlpha, homoBeta)) {
  setObjectName(QStringLiteral("OrbitalDialog"));
  auto* layout = new QVBoxLayout(this);
  auto* summary = new QLabel(Text(OrbitalRunSummary(run)), this);
  summary->setObjectName(QStringLiteral("OrbitalSummary"));
  layout->addWidget(summary);

  // The Symmetry column appears only when at least one row has a symmetry label; otherwise every
  // row would show an empty cell there.
  bool symmetry = false;
  for (const OrbitalRow& row : Rows) symmetry = symmetry || !row.Symmetry.empty();
  QStringList headings = {QStringLiteral("No."), QStringLiteral("Spin"), QStringLiteral("Energy/eV"),
                          QStringLiteral("Occupancy")};
  if (symmetry) headings << QStringLiteral("Symmetry");
  // The last, unnamed column holds each row's frontier label and is stretched to the table's width
  // below.
  headings << QString();
  Table = new QTableWidget(static_cast<int>(Rows.size()), headings.size(), this);
  Table->setObjectName(QStringLiteral("OrbitalTable"));
  Table->setHorizontalHeaderLabels(headings);
  Table->verticalHeader()->hide();
  // Rows as close as the lines of the printed table: many orbitals at a glance.
  Table->verticalHeader()->setDefaultSectionSize(Table->fontMetrics().height() + 6);
  Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Table->setSelectionBehavior(QAbstractItemView::SelectRows);
  Table->setSelectionMode(QAbstractItemView::SingleSelection);
  Table->setAlternatingRowColors(true);
  // Cells are built in the same order as the headings, so column c of a row always matches heading
  // c, whether or not Symmetry is present.
  for (int r = 0; r < static_cast<int>(Rows.size()); ++r) {
    const OrbitalRow& row = Rows[static_cast<std::size_t>(r)];
    QStringList cells = {QString::number(row.Number), Text(row.SpinText), Text(row.Energy), Text(row.Occupancy)};
    if (symmetry) cells << Text(row.Symmetry);
    cells << Text(row.Frontier);
    for (int c = 0; c < cells.size(); ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      // Numbers line up on the right, as in the printed table.
      const bool number = c == 0 || c == 2 || c == 3;
      // Indices 0, 2 and 3 are the number, energy and occupancy. They stay fixed because Symmetry
      // can only be added after them.
      item->setTextAlignment(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
      // A row with a frontier label has every one of its cells bolded, not only the label.
      if (!row.Frontier.empty()) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
      }
      Table->setItem(r, c, item);
    }
  }
  Table->resizeColumnsToContents();
  Table->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(Table);

  // trimmed drops whitespace at either end of the text, such as a final newline.
  auto* held = new QLabel(Text(CoefficientsHeld(run)).trimmed(), this);
  held->setObjectName(QStringLiteral("OrbitalCoverage"));
  held->setWordWrap(true);
  layout->addWidget(held);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Choose"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // A double-click accepts just as Choose does; Chosen then reads the selected row.
  connect(Table, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });
  layout->addWidget(buttons);

  // The orbital being drawn is where the eye starts; else the HOMO.
  if (!Select(current, spin)) Select(spin == OrbitalSet::SpinKind::Beta ? homoBeta : homoAlpha, spin);
  resize(440, 420);
}

// Rows are scanned in order and the first match wins, so a closed shell's single row answers for
// both spins. When nothing matches, false is returned and the selection is left as it was.
bool OrbitalDialog::Select(int number, OrbitalSet::SpinKind spin) {
  for (std::size_t r = 0; r < Rows.size(); ++r) {
    // A closed shell's rows stand for either spin.
    const bool spinMatches = Rows[r].Spin == spin || Rows[r].Spin == OrbitalSet::SpinKind::Closed;
    if (Rows[r].Number == number && spinMatches) {
      Table->selectRow(static_cast<int>(r));
      // Centring keeps the selected row in view even when it lies far down a long table.
      Table->scrollToItem(Table->item(static_cast<int>(r), 0), QAbstractItemView::PositionAtCenter);
      return true;
    }
  }
  return false;
}

bool OrbitalDialog::Chosen(int& number, OrbitalSet::SpinKind& spin) const {
  const QList<QTableWidgetSelectionRange> ranges = Table->selectedRanges();
  // With single selection there is at most one range, and its top row is the chosen one. A row
  // outside Rows gives false.
  if (ranges.isEmpty()) return false;
  const int r = ranges.first().topRow();
  if (r < 0 || r >= static_cast<int>(Rows.size())) return false;
  number = Rows[static_cast<std::size_t>(r)].Number;
  // For a closed shell this is Closed, not the spin that was passed to the constructor.
  spin = Rows[static_cast<std::size_t>(r)].Spin;
  return true;
}
