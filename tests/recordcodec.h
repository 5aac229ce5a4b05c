/*
 * Sizes a record and writes it into one string, or reads bytes back into a record and returns the
 * parse status.
 */
#pragma once

// Codes records through their handlers' typed forms, without the registry (test-only records are
// not registered).

#include <string>

#include <google/protobuf/io/coded_stream.h>

#include "qvpacketbasecpp.h"

template <class T>
std::string encode(const T& record) {
    Quorvel::Protocol::SizeCache cache;
    std::string out(Quorvel::Protocol::packetByteSize(record, &cache), '\0');
    uint8_t* start = reinterpret_cast<uint8_t*>(&out[0]);
    // Unknown fields go first; the handler continues where they end, using sizes cached by the
    // sizing pass.
    T::Handler::writeTo(record, Quorvel::Protocol::writeUnknownFields(record, start), &cache);
    return out;
}

template <class T>
Quorvel::Protocol::ParseStatus decode(const std::string& bytes, T& record) {
    // The stream takes an int length, so bytes must stay below 2 GiB.
    google::protobuf::io::CodedInputStream input(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                 static_cast<int>(bytes.size()));
    return T::Handler::readFrom(record, &input);
}
