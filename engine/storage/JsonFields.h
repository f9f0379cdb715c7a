#pragma once

// Records that the JSON reader fills by member name list their fields once, by name:
//
//   struct LocalizationItem {
//       std::string key;
//       std::string value;
//       SQUISH_FIELDS(key, value)
//   };
//
// For a type that cannot be edited, SQUISH_FIELDS_OF(Type, fields...) at namespace scope does the same.
// A record stays a plain aggregate; the declaration only adds VisitFields, which calls
// visit("name", member) for each field in order.

#define SQUISH_PP_PARENS ()
#define SQUISH_PP_EXPAND(...) SQUISH_PP_EXPAND3(SQUISH_PP_EXPAND3(SQUISH_PP_EXPAND3(SQUISH_PP_EXPAND3(__VA_ARGS__))))
#define SQUISH_PP_EXPAND3(...) SQUISH_PP_EXPAND2(SQUISH_PP_EXPAND2(SQUISH_PP_EXPAND2(SQUISH_PP_EXPAND2(__VA_ARGS__))))
#define SQUISH_PP_EXPAND2(...) SQUISH_PP_EXPAND1(SQUISH_PP_EXPAND1(SQUISH_PP_EXPAND1(SQUISH_PP_EXPAND1(__VA_ARGS__))))
#define SQUISH_PP_EXPAND1(...) __VA_ARGS__
// Calls macro(data, element) for each element (up to 256).
#define SQUISH_PP_FOR_EACH(macro, data, ...) \
    __VA_OPT__(SQUISH_PP_EXPAND(SQUISH_PP_FOR_EACH_STEP(macro, data, __VA_ARGS__)))
#define SQUISH_PP_FOR_EACH_STEP(macro, data, first, ...) \
    macro(data, first) __VA_OPT__(SQUISH_PP_FOR_EACH_AGAIN SQUISH_PP_PARENS(macro, data, __VA_ARGS__))
#define SQUISH_PP_FOR_EACH_AGAIN() SQUISH_PP_FOR_EACH_STEP

#define SQUISH_FIELD_VISIT_(record, field) visit(#field, record field);

#define SQUISH_FIELDS(...)                                           \
    template <typename Visitor>                                      \
    void VisitFields(Visitor&& visit) {                              \
        SQUISH_PP_FOR_EACH(SQUISH_FIELD_VISIT_, this->, __VA_ARGS__) \
    }                                                                \
    template <typename Visitor>                                      \
    void VisitFields(Visitor&& visit) const {                        \
        SQUISH_PP_FOR_EACH(SQUISH_FIELD_VISIT_, this->, __VA_ARGS__) \
    }

#define SQUISH_FIELDS_OF(Type, ...)                                   \
    template <typename Visitor>                                       \
    void VisitFields(Type& record, Visitor&& visit) {                 \
        SQUISH_PP_FOR_EACH(SQUISH_FIELD_VISIT_, record., __VA_ARGS__) \
    }                                                                 \
    template <typename Visitor>                                       \
    void VisitFields(const Type& record, Visitor&& visit) {           \
        SQUISH_PP_FOR_EACH(SQUISH_FIELD_VISIT_, record., __VA_ARGS__) \
    }
