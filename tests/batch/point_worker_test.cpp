#include "batch/geodata/point_worker.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "batch/geodata/formatberechnen.h"
#include "batch/run/object_checks.h"
#include "core/current_position/number_text.h"
#include "core/geodesy/conversions.h"
#include "support/position_register.h"

namespace bx::batch {
namespace {

class PointWorkerTest : public test::PositionRegister {
 protected:
  void SetUp() override {
    PositionRegister::SetUp();
    for (int n = 1; n <= 18; ++n) options_.wert.at(static_cast<std::size_t>(n)) = n != 8;
  }
  // Gauß-Krüger lines across the small register and beyond it, one a bit west of Greenwich.
  static std::vector<ClassifiedLine> lines(int count) {
    std::vector<ClassifiedLine> out;
    for (int n = 0; n < count; ++n) {
      double r = 0, h = 0;
      core::GEOTOGK(93000 + 37 * n, 503000 + 23 * n, r, h);
      out.push_back(classify_control_line(core::zahl_text(r, 7, 0) + " " + core::zahl_text(h, 7, 0)));
    }
    out.push_back(classify_control_line("0050000 5500000"));  // refused: west of Greenwich
    return out;
  }
  core::PositionOptions wanted() const { return geodata_position_options(options_, false); }
  // What the run's own thread computes for a line.
  core::Kartenparameter point_of(const ClassifiedLine& line, core::PositionOutcome& outcome) const {
    core::Kartenparameter k;
    outcome = core::compute_point(position_input(line.type, line.first, line.second), wanted(), k);
    return k;
  }

  GeoOptions options_;
};

void expect_same_records(const core::Kartenparameter& got, const core::Kartenparameter& want) {
  for (const core::KartenparameterField& field : core::kartenparameter_fields())
    std::visit([&](auto member) { EXPECT_EQ(got.*member, want.*member) << field.name; }, field.member);
}

// The points the worker computed ahead are those the run computes in their turn; a full queue
// takes no more, and a line never queued is the run's own.
TEST_F(PointWorkerTest, PointsComputedAheadAreThoseOfTheRunsOwnComputation) {
  const std::vector<ClassifiedLine> all = lines(300);
  PointWorker worker;
  int queued = 0;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (worker.submit(static_cast<int>(i) + 1, all[i], wanted())) ++queued;
  EXPECT_EQ(queued, 256);
  worker.start();
  // However busy the machine, the first line is the worker's before the run looks at it; the
  // run computes later lines itself only when the worker has not reached them.
  while (!worker.started_on(1)) std::this_thread::yield();

  int computed = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(i + 1);
    core::PositionOutcome want_outcome;
    const core::Kartenparameter want = point_of(all[i], want_outcome);
    PointWorker::Job* job = worker.take(static_cast<int>(i) + 1);
    if (i >= 256) {
      EXPECT_EQ(job, nullptr);
      continue;
    }
    if (!job) continue;  // the worker had not started on it: the run computes it
    ++computed;
    EXPECT_EQ(job->outcome.refusal, want_outcome.refusal);
    if (job->outcome.ok()) {
      ASSERT_TRUE(job->packed);
      core::Kartenparameter got;
      job->point.unpack(got);
      expect_same_records(got, want);
    }
    worker.release();
  }
  EXPECT_GT(computed, 0);
}

// Jobs of lines the run went past are dropped; their slots take new jobs.
TEST_F(PointWorkerTest, JobsOfLinesLeftBehindAreDroppedAndTheirSlotsReused) {
  const std::vector<ClassifiedLine> all = lines(600);
  PointWorker worker;
  int number = 0;
  for (int round = 0; round < 2; ++round) {
    for (int n = 0; n < 256; ++n, ++number)
      ASSERT_TRUE(worker.submit(number + 1, all[static_cast<std::size_t>(number)], wanted()));
    worker.start();
    // Only every tenth line is taken; a line already passed is none of the worker's.
    for (int taken = number - 255; taken <= number; taken += 10) {
      if (PointWorker::Job* job = worker.take(taken)) {
        EXPECT_EQ(job->number, taken);
        worker.release();
      }
      EXPECT_EQ(worker.take(taken - 1), nullptr);
    }
    // The next line is none of the worker's: the rest of the round is left, every slot is free.
    EXPECT_EQ(worker.take(number + 1), nullptr);
  }
  EXPECT_TRUE(worker.submit(number + 1, all[0], wanted()));
}

TEST(PointWorker, TakesTheCoordinateObjectsOnly) {
  for (const char* line : {"3512345 5612345", "095500.0 505700.0", "9,9166667 50,95", "32564391 5644665"})
    EXPECT_TRUE(PointWorker::takes(classify_control_line(line))) << line;
  for (const char* line : {"5025", "l4316", "Leipzig", "#05315000", "* Kommentar", ""})
    EXPECT_FALSE(PointWorker::takes(classify_control_line(line))) << line;
}

}  // namespace
}  // namespace bx::batch
