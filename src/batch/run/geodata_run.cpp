#include "batch/run/geodata_run.h"

#include "batch/control_file/line_reader.h"
#include "core/current_position/kartenparameter.h"

namespace bx::batch {

void GeoRun::begin(OutputFile& out) {
  write_header(out, options_.format, geodata_columns(options_));
  ohne_suche_ = options_.ohne_suche();
}

void GeoRun::object(const ClassifiedLine& line, int number, OutputFile& out) {
  GeoComputation computation(options_, out);
  computation._LOHNESUCHE = ohne_suche_;
  if (!computation.FORMATBERECHNEN(line.type, line.first, line.second)) return;
  const RecordLine record{number, line.description, line.type == ObjectType::GKRECHTS};
  write_geodata_record(out, options_, core::KARTENPARAMETER, record);
}

void GeoRun::line_too_long(RunHost& host) { host.error(line_too_long_error()); }

}  // namespace bx::batch
