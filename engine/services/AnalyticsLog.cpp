/*
 * Turns each accepted analytics call into one JSON line: Begin opens an object, the caller adds
 * members, and Append closes it, keeps the text in memory and, given a data dir, adds it to the
 * file as well.
 */
#include "engine/services/AnalyticsLog.h"

#include "engine/scene/World.h"
#include "engine/services/Application.h"
#include "engine/services/DataFile.h"
#include "engine/storage/JsonWriter.h"

namespace engine {

AnalyticsLog::AnalyticsLog(World& world) : application(world.Get<Application>()) {}

void AnalyticsLog::Append(JsonWriter& line) {
    lines.push_back(line.EndObject().Text());
    if (application.HasDataPath()) DataFile::AppendLine(application.DataFilePath(FileName), lines.back());
}

JsonWriter AnalyticsLog::Begin(const char* service, const char* call) {
    JsonWriter line;
    line.BeginObject().Member("service", service).Member("call", call);
    return line;
}

void AnalyticsLog::WriteParameters(JsonWriter& line, const AnalyticsParameters& parameters) {
    line.Key("params").BeginObject();
    for (const AnalyticsParameter& parameter : parameters) {
        line.Key(parameter.Name);
        // The visitor calls Value with the type the variant holds at the moment, not with the
        // variant.
        std::visit([&line](const auto& value) { line.Value(value); }, parameter.Value);
    }
    line.EndObject();
}

}  // namespace engine
