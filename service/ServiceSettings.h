// ServiceSettings: what the online-service client takes from the installation. Each has an
// environment variable and a default; tests install their own with setServiceSettings.
//   authHost      VANTOR_SERVICE_AUTH_HOST     "localhost"  text of the authentication
//                                              requests' URL and "Host" field
//   billingHost   VANTOR_SERVICE_BILLING_HOST  "localhost"  the same for billing requests
//   sbase64       VANTOR_SERVICE_SBASE64       the client's own order of the 64 Base64
//                                              characters for billing bodies (a permutation
//                                              of the standard alphabet; else the default)
//   cryptOrder    VANTOR_SERVICE_CRYPT         eight digits: digit i names the bit that bit i
//                                              of a scrambled byte comes from; the mapping
//                                              must undo itself (else the default)
// The billing host keeps the last two in step with the cabinet.
#pragma once

#include <string>

struct ServiceSettings {
  std::string authHost = "localhost";
  std::string billingHost = "localhost";
  std::string sbase64 = "KLMNOPQRSTUVWXYZABCDEFGHIJklmnopqrstuvwxyzabcdefghij5678901234+/";
  std::string cryptOrder = "10325476";

  // The defaults, each replaced by its environment variable when that is set and not empty.
  static ServiceSettings fromEnvironment();
};

// The settings in force (read from the environment on first use).
const ServiceSettings& serviceSettings();
// Installs settings; an own alphabet or bit order that does not qualify falls back to its
// default (false then).
bool setServiceSettings(const ServiceSettings& settings);
