/*
 * Writes the geodata record of an object from a point computed ahead when that is usable, and from
 * a full computation otherwise. Objects shown ahead go to the worker under their line number, and
 * object() takes them back by it. Both ways leave their result in the shared
 * core::KARTENPARAMETER, from which the record is written.
 */
#include "batch/run/geodata_run.h"

#include "batch/control_file/line_reader.h"
#include "batch/run/object_checks.h"
#include "core/current_position/kartenparameter.h"

namespace bx::batch {

void GeoRun::begin(OutputFile& out) {
  write_header(out, options_.format, geodata_columns(options_));
  // Has to be set before the first look_ahead(), because it goes into the options stored with each
  // job and compared later.
  ohne_suche_ = options_.ohne_suche();
}

void GeoRun::look_ahead(const ClassifiedLine& line, int number) {
  if (!PointWorker::takes(line)) return;
  if (!worker_) worker_ = std::make_unique<PointWorker>();
  worker_->submit(number, line, geodata_position_options(options_, ohne_suche_));
}

void GeoRun::looked_ahead() {
  if (worker_) worker_->start();
}

void GeoRun::object(const ClassifiedLine& line, int number, OutputFile& out) {
  GeoComputation computation(options_, out);
  computation._LOHNESUCHE = ohne_suche_;
  const RecordLine record{number, line.description, line.type == ObjectType::GKRECHTS};
  const core::PositionOptions wanted = geodata_position_options(options_, ohne_suche_);
  // A point computed ahead for the values chosen now gets what the register knows of it here; a
  // point computed for values changed since is computed again.
  if (PointWorker::Job* job = worker_ ? worker_->take(number) : nullptr) {
    const bool current = job->wanted == wanted;
    if (current && !job->outcome.ok()) {
      computation.refuse(position_input(line.type, line.first, line.second), job->outcome.refusal);
      worker_->release();
      return;
    }
    // A job that succeeded but is not packed falls through to the full computation below.
    if (current && job->packed) {
      core::Kartenparameter& k = core::KARTENPARAMETER;
      core::LOESCHEN(k);
      job->point.unpack(k);
      // The job is read through the worker's pointer, so the release comes after the unpacking.
      worker_->release();
      core::add_point_sheets(wanted, k);
      write_geodata_record(out, options_, k, record);
      return;
    }
    worker_->release();
  }
  if (!computation.FORMATBERECHNEN(line.type, line.first, line.second)) return;
  write_geodata_record(out, options_, core::KARTENPARAMETER, record);
}

void GeoRun::line_too_long(RunHost& host) { host.error(line_too_long_error()); }

}  // namespace bx::batch
