// Lanczos on a sparse symmetric positive matrix, for overlap matrices too
// large to diagonalise whole. Deterministic: one thread, one order, a fixed
// start vector where one is made up.
#pragma once

#include <vector>

#include <Eigen/Dense>
#include <Eigen/Sparse>

using SparseMatrix = Eigen::SparseMatrix<double>;

// The smallest eigenvalue of s, estimated; NaN when it cannot be.
double EstimateSmallestEigenvalue(const SparseMatrix& s);

// s^(-1/2) c to about 1e-13 relative; empty when it cannot be formed.
std::vector<double> KrylovInverseSquareRoot(const SparseMatrix& s, const Eigen::VectorXd& c);
