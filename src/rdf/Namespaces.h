/*
 * Declares the namespace URIs that other code compares against or pairs with prefixes, as
 * compile-time string views: RDF, RDFS, OWL, XML Schema, the store vocabulary and the XML
 * namespace. It also declares the full URIs of rdf:type, rdf:XMLLiteral and xsd:string.
 */
#pragma once
// The namespaces the system knows by heart.
#include <string_view>

namespace rdf {

inline constexpr std::string_view kRdfNs = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
inline constexpr std::string_view kRdfsNs = "http://www.w3.org/2000/01/rdf-schema#";
inline constexpr std::string_view kOwlNs = "http://www.w3.org/2002/07/owl#";
inline constexpr std::string_view kXsdNs = "http://www.w3.org/2001/XMLSchema#";
// The store vocabulary (tripleCount, timeStamp, nbRules).
inline constexpr std::string_view kGroNs = "http://www.tarndb.org/2010/gro.rdf#";
inline constexpr std::string_view kXmlNs = "http://www.w3.org/XML/1998/namespace";

// Spelled out in full, so it must keep beginning with kRdfNs for AbbreviateUri to shorten it to
// rdf:type.
inline constexpr std::string_view kRdfType = "http://www.w3.org/1999/02/22-rdf-syntax-ns#type";
inline constexpr std::string_view kRdfXmlLiteral =
    "http://www.w3.org/1999/02/22-rdf-syntax-ns#XMLLiteral";
inline constexpr std::string_view kXsdString = "http://www.w3.org/2001/XMLSchema#string";

}  // namespace rdf
