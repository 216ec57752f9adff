-- The reference tables of the work orders.

CREATE TABLE "generalcontractorlist" (
    "companyid" integer NOT NULL,
    "salesrankingly" integer NULL,
    "ordernumber" integer NULL,
    "hideflag" integer NULL,
    "prefectureid" integer NULL,
    "companyname" varchar(200) NULL,
    "companynameruby" varchar(200) NULL,
    "postno" varchar(200) NULL,
    "address" varchar(200) NULL,
    PRIMARY KEY ("companyid")
);

CREATE TABLE "ordertypelist" (
    "ordertype" integer NOT NULL,
    "name" varchar(100) NULL,
    "omittedname" varchar(100) NULL,
    "categoryid" integer NULL,
    PRIMARY KEY ("ordertype")
);

CREATE TABLE "ordertypemaster" (
    "categoryid" integer NOT NULL,
    "category" varchar(100) NULL,
    PRIMARY KEY ("categoryid")
);

CREATE TABLE "structurestylelist" (
    "structurestyleid" integer NOT NULL,
    "structurestylename" varchar(200) NULL,
    "categoryid" integer NULL,
    PRIMARY KEY ("structurestyleid")
);

CREATE TABLE "structurestylemaster" (
    "categoryid" integer NOT NULL,
    "category" varchar(100) NULL,
    PRIMARY KEY ("categoryid")
);

CREATE TABLE "uselist" (
    "useid" integer NOT NULL,
    "parentid" integer NULL,
    "name" varchar(60) NULL,
    "categoryid" integer NULL,
    PRIMARY KEY ("useid")
);

CREATE TABLE "uselistmaster" (
    "categoryid" integer NOT NULL,
    "category" varchar(100) NULL,
    PRIMARY KEY ("categoryid")
);

