// The orbitals of an input in a table, the same as the command line's --list
// prints, for choosing the one to draw.
#pragma once

#include <vector>

#include <QDialog>

#include "mopac/mopac_run.h"
#include "mopac/orbital_list.h"

class QTableWidget;

class OrbitalDialog : public QDialog {
  Q_OBJECT

 public:
  // homoAlpha and homoBeta mark the frontier orbitals (0: unknown); the row
  // of orbital current in the set of spin is selected at the start.
  OrbitalDialog(const MopacRun& run, int homoAlpha, int homoBeta, int current, OrbitalSet::SpinKind spin,
                QWidget* parent = nullptr);

  // The orbital of the selected row; false when no row is selected.
  bool Chosen(int& number, OrbitalSet::SpinKind& spin) const;
  // Selects the row of number in the set of spin; false when there is none.
  bool Select(int number, OrbitalSet::SpinKind spin);

  QTableWidget* Table;

 private:
  std::vector<OrbitalRow> Rows;
};
